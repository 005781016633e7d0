/*
 * Checks how ZPThemeManager stores, caches and shows the chosen theme and hero skin, using the
 * game's real content on a test runtime. The fixture loads the stage and takes an installation id,
 * from which the tests build the key the manager enciphers its entries with, so they can read the
 * stored record or plant one of their own. After a theme change the tests call the refresh methods
 * themselves before they look at clips or text fields, while a skin change is expected to show
 * without one. A restart keeps the data folder but begins a new session, so a choice that survives
 * it has come from the store.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "common/MyConstants.h"
#include "game/ZPBitmapFonts.h"
#include "game/ZPGlobal.h"
#include "game/ZPSettings.h"
#include "game/ZPThemeManager.h"
#include "platform/content/ContentLoader.h"
#include "support/GlobalTestRuntime.h"
#include "support/RealStage.h"
#include "widgets/ZPBmpFontTextField.h"

namespace {

using nlohmann::json;

// Put in the store in place of the installation's own id, so that the key built from it no longer
// fits entries written before.
constexpr const char* kOtherInstallationId = "0f0e0d0c-0b0a-4908-8706-050403020100";

// The game's real content on the runtime's stage, the global object on its root clip and an
// installation id in the store.
class ThemeStage : public testing::Test {
protected:
    // The work sits in start() because ASSERT_TRUE returns from a void function and so cannot be
    // used in a constructor. A fatal failure there still keeps the test body from running.
    ThemeStage() { start(); }

    // On a fresh game session.
    void start() {
        platform::Runtime& runtime = t.runtime();
        ZPGlobal* loaded = loadRealStage(runtime);
        ASSERT_TRUE(loaded);
        if (!loaded) return;
        ZPGlobal& global = *loaded;
        // The id goes into the theme key. Without one this stays empty and the key would be the
        // affix twice over, which no entry written by the manager is expected to fit.
        installationId = global.getLocalParseInstallationId(true, true).value_or("");
    }

    // A restart of the program on the same data folder.
    void restart() {
        // The runtime has to be restarted before start() puts the stage and the global object on
        // it. Clip pointers taken before this call belong to the old stage and must be looked up
        // again.
        t.restart();
        start();
    }

    // Asked for at each call and not kept in the fixture, so no reference is carried over a
    // restart().
    ZPThemeManager& manager() { return ZPThemeManager::getInstance(); }
    // The live store, not a copy: what a test writes here is what the manager finds on its next
    // read of the store. Indexing a missing entry with [] inserts a null, so absence has to be
    // tested with contains().
    json& data() { return ZPGlobal::getInstance().sharedGameObj->data(); }
    platform::Clip& stageClip(const char* name) {
        auto* clip = t.runtime().stage().root()->child<platform::Clip>(name);
        EXPECT_TRUE(clip) << name;
        return *clip;
    }
    // The class of the look a clip shows: its first child on the current page.
    std::string lookOf(platform::Clip& clip) {
        // A clip without children gives an empty string, which then fails the comparison in the
        // test instead of reading past the end.
        return clip.numChildren() > 0 ? clip.getChildAt(0)->className() : "";
    }
    // Builds a separate instance from the library and turns it to the page, so enemies and
    // explosions that are not standing on the stage can be checked too. An unknown class gives an
    // empty string.
    std::string createdLook(const char* className, int page) {
        auto clip = t.runtime().library().createAs<platform::Clip>(className);
        if (!clip) return "";
        clip->gotoAndStop(page);
        return lookOf(*clip);
    }
    // Needs the record to be there, so call it after a successful set: value() throws when it is
    // used on a null. An entry missing from an existing record gives an empty string.
    std::string storedEntry(const char* entry) {
        return data()["zp_thm_mgr"].value(entry, std::string());
    }
    // The affix stands on both sides of the id: affix "ab" and id "12" would give "ab12ab". The id
    // is the one taken at the last start().
    std::string themeKeyFor(const std::string& affix) { return affix + installationId + affix; }

    GlobalTestRuntime t;
    std::string installationId;
};

// The defaults are returned and remembered as fetched, yet a mere read must not create the record.
// The flags are looked at after the two getters because those reads are what sets them.
TEST_F(ThemeStage, AFreshStoreGivesTheDefaultsAndWritesNothing) {
    EXPECT_EQ(manager().getThemeIndex(), ZPThemeManager::ZP_THEME_DEFAULT);
    EXPECT_EQ(manager().getHeroSkinIndex(), ZPThemeManager::ZP_HERO_SKIN_DEFAULT);
    EXPECT_TRUE(manager().themeIndexFetchedAtLeastOnce);
    EXPECT_TRUE(manager().heroSkinIndexFetchedAtLeastOnce);
    EXPECT_FALSE(data().contains("zp_thm_mgr"));
}

// One theme index with all that should follow from it. The explosion page has a field of its own
// because it does not follow the scenery: themes 3 and 4 use scenery pages 3 and 4 but explosion
// page 1.
struct ThemeRow {
    int theme;
    int scenery;  // fixed background, both land layers, enemy 2 and the start background
    int explosion;
    bool clouds;
    std::uint32_t textColor;
    const char* music;
    // Both looks the first enemy may take, since its page is drawn anew at each request.
    std::set<std::string> enemy1Looks;
    const char* enemy2Look;
    const char* explosionLook;
    const char* worldArt;  // folder of the scenery art
};

class ThemeTable : public ThemeStage, public testing::WithParamInterface<ThemeRow> {};

// The clips on the stage are turned by refreshBackgroundTheme(), so their current page is read.
// For enemies, explosions and the start background the manager only gives a page number, which is
// tried on a new instance to prove that the number leads to the right art.
TEST_P(ThemeTable, EveryThemedClipShowsTheThemesPage) {
    const ThemeRow& row = GetParam();
    ASSERT_TRUE(manager().setThemeIndex(row.theme));
    EXPECT_EQ(manager().getThemeIndex(), row.theme);

    manager().refreshBackgroundTheme();
    for (const char* name :
         {"zp_fixed_bg", "land_bg1_part1", "land_bg1_part2", "land_bg2_part1", "land_bg2_part2"}) {
        platform::Clip& clip = stageClip(name);
        EXPECT_EQ(clip.currentPage(), row.scenery) << name;
        // rfind with start 0 finds the text at the very beginning or not at all, so this is a
        // prefix test on the folder of the art.
        EXPECT_EQ(lookOf(clip).rfind(row.worldArt, 0), 0u) << name << " shows " << lookOf(clip);
    }
    EXPECT_EQ(manager().getEnemy2FrameIndex(), row.scenery);
    EXPECT_EQ(createdLook("Enemy2", manager().getEnemy2FrameIndex()), row.enemy2Look);
    EXPECT_EQ(manager().getExplosionEnemyFrameIndex(), row.explosion);
    EXPECT_EQ(createdLook("ExplosionEnemy", manager().getExplosionEnemyFrameIndex()),
              row.explosionLook);
    EXPECT_EQ(manager().getStaticStartBackgroundFrameIndex(), row.scenery);
    // The page number is part of the art's name: scenery 3 must show "menu/start_bg_3".
    EXPECT_EQ(createdLook("ZPStartBackground", manager().getStaticStartBackgroundFrameIndex()),
              "menu/start_bg_" + std::to_string(row.scenery));
    EXPECT_EQ(manager().showClouds(), row.clouds);
    EXPECT_EQ(manager().getTextColor(), row.textColor);
    EXPECT_EQ(manager().getBackgroundThemeSound(), row.music);

    // The page is random, so looks are gathered over 64 draws. If both are equally likely, the
    // chance of missing one is 2 in 2^64. The comparison of whole sets also catches a look from
    // another theme.
    std::set<std::string> looks;
    for (int i = 0; i < 64; ++i)
        looks.insert(createdLook("Enemy1", manager().getEnemy1FrameIndex()));
    EXPECT_EQ(looks, row.enemy1Looks);
}

constexpr std::uint32_t kBlue = 0x203A92;
constexpr std::uint32_t kWhite = 0xFFFFFF;
const ThemeRow kDefaultRow{1,
                           1,
                           1,
                           true,
                           kBlue,
                           "snd_bg_base",
                           {"Enemy1Bird", "Enemy1Bee"},
                           "Enemy2Drone",
                           "ExplosionEnemyFire",
                           "world/default/"};

// For an index outside 1 to 4. The index itself is kept, so after setThemeIndex(5) the getter
// still gives 5, while the clips, colour and music are those of theme 1.
ThemeRow defaultRowFor(int theme) {
    ThemeRow row = kDefaultRow;
    row.theme = theme;
    return row;
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemeTable,
                         testing::Values(kDefaultRow,
                                         ThemeRow{2,
                                                  2,
                                                  2,
                                                  false,
                                                  kWhite,
                                                  "snd_bg_sea",
                                                  {"Enemy1Pufferfish", "Enemy1Shark"},
                                                  "Enemy2Jellyfish",
                                                  "ExplosionEnemyBubbles",
                                                  "world/sea/"},
                                         ThemeRow{3,
                                                  3,
                                                  1,
                                                  false,
                                                  kWhite,
                                                  "snd_bg_space",
                                                  {"Enemy1Ufo", "Enemy1Meteor"},
                                                  "Enemy2Alien",
                                                  "ExplosionEnemyFire",
                                                  "world/space/"},
                                         ThemeRow{4,
                                                  4,
                                                  1,
                                                  false,
                                                  kBlue,
                                                  "snd_bg_desert",
                                                  {"Enemy1Vulture", "Enemy1Tumbleweed"},
                                                  "Enemy2Scarab",
                                                  "ExplosionEnemyFire",
                                                  "world/desert/"},
                                         defaultRowFor(0), defaultRowFor(5), defaultRowFor(-3)),
                         [](const auto& testCase) {
                             // Test names may hold letters, digits and underscores but no minus
                             // sign, so -3 becomes "Minus3" and 5 becomes "Theme5".
                             const int theme = testCase.param.theme;
                             return theme < 0 ? "Minus" + std::to_string(-theme)
                                              : "Theme" + std::to_string(theme);
                         });

TEST_F(ThemeStage, TextsTakeTheThemesColourAndItsFontVariant) {
    // The fields keep their size (34 until the game sets it); the colour picks the variant.
    const std::vector<std::pair<int, int>> themeToFont{
        {ZPThemeManager::ZP_THEME_SEA, ZPBitmapFonts::ZP_FONT_BADA_34_0xFFFFFF},
        {ZPThemeManager::ZP_THEME_DESERT, ZPBitmapFonts::ZP_FONT_BADA_34_0x203A92},
        {ZPThemeManager::ZP_THEME_SPACE, ZPBitmapFonts::ZP_FONT_BADA_34_0xFFFFFF},
        {ZPThemeManager::ZP_THEME_DEFAULT, ZPBitmapFonts::ZP_FONT_BADA_34_0x203A92},
    };
    // The order alternates white, blue, white, blue, starting from a blue default. Each step
    // therefore has to change the font, and a refresh that did nothing would fail at once.
    for (const auto& [theme, font] : themeToFont) {
        ASSERT_TRUE(manager().setThemeIndex(theme));
        manager().refreshTextColorTheme();
        for (const char* name : {"txt_score", "txt_lives", "txt_magnets", "txt_bullets",
                                 "txt_charges", "txt_godmodes", "txt_coin_generators", "info_zp"}) {
            auto* field = t.runtime().stage().root()->child<ZPBmpFontTextField>(name);
            ASSERT_TRUE(field) << name;
            EXPECT_EQ(field->textColor(), manager().getTextColor()) << name;
            // The font type names size and colour together, so this also proves that a change of
            // colour left the size at 34.
            EXPECT_EQ(field->currentFontType(), font) << name << " in theme " << theme;
        }
    }
}

// Looks at both ends of the storage: the raw entries must be cipher text that opens under this
// installation's key, and the choices must come back in a new session.
TEST_F(ThemeStage, ChoicesPersistEncipheredAcrossARestart) {
    ASSERT_TRUE(manager().setThemeIndex(ZPThemeManager::ZP_THEME_SPACE));
    ASSERT_TRUE(manager().setHeroSkinIndex(ZPThemeManager::ZP_HERO_SKIN_SEA));
    for (const char* entry : {"zp_thm_ix", "zp_hero_skin_ix"}) {
        const std::string stored = storedEntry(entry);
        // 44 base64 characters with one = of padding hold 32 bytes, although the plain text is a
        // single digit.
        EXPECT_EQ(stored.size(), 44u) << entry;
        EXPECT_EQ(stored.back(), '=') << entry;
    }
    const std::string key = themeKeyFor(ZPSettings::current().themeKeyAffix);
    EXPECT_EQ(ZPGlobal::decryptString(storedEntry("zp_thm_ix"), key, true), "3");
    EXPECT_EQ(ZPGlobal::decryptString(storedEntry("zp_hero_skin_ix"), key, true), "8");

    // From here on nothing set above is in memory, so the two getters have to read and decipher
    // the stored entries.
    restart();
    EXPECT_EQ(manager().getThemeIndex(), ZPThemeManager::ZP_THEME_SPACE);
    EXPECT_EQ(manager().getHeroSkinIndex(), ZPThemeManager::ZP_HERO_SKIN_SEA);
}

TEST_F(ThemeStage, AnotherInstallationReadsTheDefaultsAndRewritesNothing) {
    ASSERT_TRUE(manager().setThemeIndex(ZPThemeManager::ZP_THEME_DESERT));
    ASSERT_TRUE(manager().setHeroSkinIndex(ZPThemeManager::ZP_HERO_SKIN_COLOR_PINK));
    // A copy taken by value, to be compared after the reads under the other id.
    const json record = data()["zp_thm_mgr"];
    ZPGlobal::getInstance().setLocalParseInstallationId(std::string(kOtherInstallationId), true);

    restart();
    // About one read in 256 under the wrong key passes the padding check and yields arbitrary
    // text, read through its leading digits (nearly always 0) instead of the default; either
    // way the other installation never sees the choices made here.
    EXPECT_NE(manager().getThemeIndex(), ZPThemeManager::ZP_THEME_DESERT);
    EXPECT_NE(manager().getHeroSkinIndex(), ZPThemeManager::ZP_HERO_SKIN_COLOR_PINK);
    // Enciphering the same value twice gives different texts, so equality here means that the
    // failed reads did not write at all, not even the same choice again.
    EXPECT_EQ(data()["zp_thm_mgr"], record);
}

// A case works in one of two ways. With a plain text the test enciphers it and ignores the stored
// value; without one the stored value goes into the record untouched, whatever its JSON type.
struct StoredEntryCase {
    const char* name;
    // The plain text enciphered under the key of this affix, or the stored value as it is.
    std::optional<std::string> plain;
    // Empty means the theme manager's own affix, which gives an entry the manager can open.
    std::optional<std::string> affix;
    json stored;
    // The index expected from both getters, as the theme and the skin are read by the same rules
    // and share the default 1.
    int reads;
};

class ThemeStoredEntry : public ThemeStage, public testing::WithParamInterface<StoredEntryCase> {};

// The entry is planted before the manager has read anything, so the plain getters go to the store
// and need no forced read.
TEST_P(ThemeStoredEntry, ReadsAs) {
    const StoredEntryCase& c = GetParam();
    json stored = c.stored;
    if (c.plain) {
        const std::string themeKey = themeKeyFor(ZPSettings::current().themeKeyAffix);
        const std::string key = c.affix ? themeKeyFor(*c.affix) : themeKey;
        std::string cipherText = *ZPGlobal::encryptString(*c.plain, key, true);
        // About one cipher text in 256 under another key still passes the theme key's padding
        // check and reads as arbitrary text; draw again until it is one the theme key refuses.
        for (int draw = 0;
             c.affix && ZPGlobal::decryptString(cipherText, themeKey, true) && draw < 64; ++draw) {
            // Reached only with a foreign affix. Under the theme's own key each text would
            // decipher, and the loop would use up its 64 draws for nothing. Drawing again helps
            // because the cipher text differs each time.
            cipherText = *ZPGlobal::encryptString(*c.plain, key, true);
        }
        stored = cipherText;
    }
    // Replaces the whole record and gives both entries the same value.
    data()["zp_thm_mgr"] = {{"zp_thm_ix", stored}, {"zp_hero_skin_ix", stored}};
    EXPECT_EQ(manager().getThemeIndex(), c.reads);
    EXPECT_EQ(manager().getHeroSkinIndex(), c.reads);
}

// Two kinds of bad entry are told apart. One that deciphers is read through its leading digits
// without a range check, so "12" gives 12 and "sea" gives 0. One that cannot be deciphered, or is
// no string, gives the default 1, even when it is a bare "4" or the number 4.
INSTANTIATE_TEST_SUITE_P(
    Entries, ThemeStoredEntry,
    testing::Values(StoredEntryCase{"Number", "4", std::nullopt, nullptr, 4},
                    StoredEntryCase{"LeadingDigits", " 3rd", std::nullopt, nullptr, 3},
                    StoredEntryCase{"OutOfRangeKept", "12", std::nullopt, nullptr, 12},
                    StoredEntryCase{"NoDigitsIsZero", "sea", std::nullopt, nullptr, 0},
                    StoredEntryCase{"OtherOwnersKey", "4",
                                    ZPSettings::current().consumableItemsKeyAffix, nullptr, 1},
                    StoredEntryCase{"NotCipherText", std::nullopt, std::nullopt, "4", 1},
                    StoredEntryCase{"NotAText", std::nullopt, std::nullopt, 4, 1},
                    StoredEntryCase{"Null", std::nullopt, std::nullopt, nullptr, 1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// With no id there is no key. Both setters must then report failure, raise no event and leave not
// even an empty record behind.
TEST_F(ThemeStage, WithoutAnInstallationIdNothingIsStoredOrRaised) {
    ZPGlobal::getInstance().sharedGameObj->data().erase("inst_id");
    int events = 0;
    const platform::Subscription themeHeard = manager().zpAddEventListener(
        MyConstants::ON_THEME_CHANGED, [&](platform::Event&) { ++events; });
    const platform::Subscription skinHeard = manager().zpAddEventListener(
        MyConstants::ON_HERO_SKIN_CHANGED, [&](platform::Event&) { ++events; });
    EXPECT_FALSE(manager().setThemeIndex(ZPThemeManager::ZP_THEME_SEA));
    EXPECT_FALSE(manager().setHeroSkinIndex(ZPThemeManager::ZP_HERO_SKIN_SPACE));
    EXPECT_EQ(events, 0);
    // A forced read, so the default comes from the store's answer and not from a value the refused
    // set might have left in memory.
    EXPECT_EQ(manager().getThemeIndex(true), ZPThemeManager::ZP_THEME_DEFAULT);
    EXPECT_EQ(manager().getHeroSkinIndex(true), ZPThemeManager::ZP_HERO_SKIN_DEFAULT);
    EXPECT_FALSE(data().contains("zp_thm_mgr"));
}

// The listeners ask the manager for the index while the event is running. Seeing the new value
// there proves that it is already in force when listeners are called, and the order of the list
// shows that each event came during its own set call.
TEST_F(ThemeStage, EverySuccessfulSetRaisesItsEventBeforeReturning) {
    std::vector<std::string> seen;
    const platform::Subscription themeHeard =
        manager().zpAddEventListener(MyConstants::ON_THEME_CHANGED, [&](platform::Event& e) {
            seen.push_back(e.type() + " " + std::to_string(manager().getThemeIndex()));
        });
    const platform::Subscription skinHeard =
        manager().zpAddEventListener(MyConstants::ON_HERO_SKIN_CHANGED, [&](platform::Event& e) {
            seen.push_back(e.type() + " " + std::to_string(manager().getHeroSkinIndex()));
        });
    ASSERT_TRUE(manager().setThemeIndex(2));
    const std::string firstText = storedEntry("zp_thm_ix");
    ASSERT_TRUE(manager().setThemeIndex(2));  // the same theme again: written and raised again
    ASSERT_TRUE(manager().setHeroSkinIndex(6));
    EXPECT_EQ(seen, (std::vector<std::string>{"ZP_ON_THEME_CHANGED 2", "ZP_ON_THEME_CHANGED 2",
                                              "ZP_ON_HERO_SKIN_CHANGED 6"}));
    // The same theme was written twice. A different text under the same plain value shows that the
    // second call stored it anew instead of stopping early.
    EXPECT_NE(storedEntry("zp_thm_ix"), firstText);
}

// Relies on cipher texts differing from one write to the next: an unchanged text means the entry
// was left alone, not rewritten with the same value. Both directions are tried.
TEST_F(ThemeStage, EachEntryIsWrittenWithoutTouchingTheOther) {
    ASSERT_TRUE(manager().setThemeIndex(3));
    const std::string theme = storedEntry("zp_thm_ix");
    ASSERT_TRUE(manager().setHeroSkinIndex(9));
    EXPECT_EQ(storedEntry("zp_thm_ix"), theme);
    const std::string skin = storedEntry("zp_hero_skin_ix");
    ASSERT_TRUE(manager().setThemeIndex(4));
    EXPECT_EQ(storedEntry("zp_hero_skin_ix"), skin);
}

TEST_F(ThemeStage, TheSkinShowsOnTheHeroAtOnce) {
    auto* character =
        t.runtime().stage().root()->child<platform::Clip>("hero")->child<platform::Clip>(
            "character");
    ASSERT_TRUE(character);
    // The skins are the pages of the first child of "character", and the skin index is used
    // directly as the page number.
    auto* skins = dynamic_cast<platform::Clip*>(character->getChildAt(0));
    ASSERT_TRUE(skins);
    EXPECT_EQ(skins->totalPages(), 9);
    for (int skin : {ZPThemeManager::ZP_HERO_SKIN_SPACE, ZPThemeManager::ZP_HERO_SKIN_COLOR_RED}) {
        ASSERT_TRUE(manager().setHeroSkinIndex(skin));
        EXPECT_EQ(skins->currentPage(), skin);
        const std::string art = "characters/cat_skin" + std::to_string(skin);
        bool shown = false;
        // The page may hold several children, so the art is searched for among them all and its
        // place in the page does not matter. Skin 8 would be "characters/cat_skin8".
        for (const auto& child : skins->children()) shown = shown || child->className() == art;
        EXPECT_TRUE(shown) << art;
    }
}

TEST_F(ThemeStage, LaterReadsComeFromMemoryUnlessTheStoreIsAsked) {
    ASSERT_TRUE(manager().setThemeIndex(4));
    const std::string key = themeKeyFor(ZPSettings::current().themeKeyAffix);
    // A valid entry planted without going through the manager, so that memory says 4 and the store
    // says 2.
    data()["zp_thm_mgr"]["zp_thm_ix"] = *ZPGlobal::encryptString("2", key, true);
    EXPECT_EQ(manager().getThemeIndex(), 4);
    // The forced read also replaces the value in memory, which the checks after the record is
    // erased depend on.
    EXPECT_EQ(manager().getThemeIndex(true), 2);

    // A record that is gone reads as the default without forgetting the theme in force.
    data().erase("zp_thm_mgr");
    EXPECT_EQ(manager().getThemeIndex(true), ZPThemeManager::ZP_THEME_DEFAULT);
    // The call above returned 1, but that default was not remembered: the theme in force is still
    // the 2 read before.
    EXPECT_EQ(manager().currentThemeIndex, 2);
    EXPECT_EQ(manager().getThemeIndex(), 2);
}

}  // namespace
