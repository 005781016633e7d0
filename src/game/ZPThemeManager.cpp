/*
 * Keeps the chosen theme and hero skin as enciphered numbers in one record of the store, and
 * answers what a theme looks and sounds like from one table. Reads go through readIndex, which
 * serves the cached field once a first fetch has been made. Writes go through writeIndex, and the
 * field, the event and the hero's look change after the value has been stored. Questions about a
 * theme pass through knownTheme first, which keeps the table lookup in range.
 */
#include "game/ZPThemeManager.h"

#include <array>
#include <nlohmann/json.hpp>

#include "common/MyConstants.h"
#include "common/MyUtil.h"
#include "game/GameSession.h"
#include "game/ZPGlobal.h"
#include "game/ZPSettings.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/app/Random.h"
#include "widgets/ZPBmpFontTextField.h"

using nlohmann::json;

namespace {

constexpr const char* kRecordKey = "zp_thm_mgr";
constexpr const char* kThemeEntry = "zp_thm_ix";
constexpr const char* kHeroSkinEntry = "zp_hero_skin_ix";

constexpr std::uint32_t kDarkBlue = 0x203A92;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// What a theme shows. Enemy 1 has two looks a theme, on pages 2t - 1 and 2t.
struct ThemeLook {
    int page;
    int explosionPage;
    bool clouds;
    std::uint32_t textColor;
    const char* music;
};

constexpr std::array<ThemeLook, 4> kThemes{{
    {1, 1, true, kDarkBlue, "snd_bg_base"},
    {2, 2, false, kWhite, "snd_bg_sea"},
    {3, 1, false, kWhite, "snd_bg_space"},
    {4, 1, false, kDarkBlue, "snd_bg_desert"},
}};

constexpr std::array<const char*, 8> kThemedTexts{
    "txt_score",   "txt_lives",    "txt_magnets",         "txt_bullets",
    "txt_charges", "txt_godmodes", "txt_coin_generators", "info_zp"};

// Does not check its argument: the theme must be 1 to 4, as knownTheme guarantees. Theme 3 reads
// kThemes[2].
const ThemeLook& lookOf(int theme) {
    return kThemes[theme - 1];
}

std::unique_ptr<ZPThemeManager>& theManager() {
    return GameSession::current().themes;
}

platform::Store& store() {
    return *ZPGlobal::getInstance().sharedGameObj;
}

// The installation-bound key text: none without an installation id.
ZPGlobal::Text themeKey() {
    const ZPGlobal::Text id = ZPGlobal::getInstance().getLocalParseInstallationId();
    if (!id) return std::nullopt;
    const std::string& affix = ZPSettings::current().themeKeyAffix;
    return affix + *id + affix;
}

// One entry of the record read back; the default when it is missing or unreadable.
int readBack(const json& record, const char* entry, int defaultIndex) {
    if (!record.contains(entry) || !record[entry].is_string()) return defaultIndex;
    const ZPGlobal::Text plain =
        ZPGlobal::decryptString(record[entry].get<std::string>(), themeKey(), true);
    // The number is not checked against the known themes or skins here; for themes knownTheme does
    // that on use.
    return plain ? MyUtil::parseLeadingInteger(*plain) : defaultIndex;
}

// A clip that is not on the stage is passed over, so a refresh may run while parts of the scenery
// are absent.
void showPage(const char* instanceName, int page) {
    if (auto clip = ZPGameUtils::zpStageChild<platform::Clip>(instanceName)) {
        clip->gotoAndStop(page);
    }
}

}  // namespace

ZPThemeManager& ZPThemeManager::getInstance(std::shared_ptr<platform::Clip> timeline) {
    auto& manager = theManager();
    if (!manager) {
        // The store is reached through the global object, so that object gets its root clip before
        // the two reads below.
        if (timeline) ZPGlobal::getInstance(std::move(timeline));
        // The constructor is private, so std::make_unique could not call it.
        manager.reset(new ZPThemeManager());
        manager->getThemeIndex(true);
        manager->getHeroSkinIndex(true);
    }
    return *manager;
}

int ZPThemeManager::getThemeIndex(bool fetchFromDisk) {
    return readIndex(kThemeEntry, ZP_THEME_DEFAULT, currentThemeIndex, themeIndexFetchedAtLeastOnce,
                     fetchFromDisk);
}

bool ZPThemeManager::setThemeIndex(int themeIndex) {
    // A refused write leaves before the field and the event, so listeners do not hear of a theme
    // that was not stored.
    if (!writeIndex(kThemeEntry, themeIndex)) return false;
    // Set before the event, so a listener that asks for the theme gets the new one.
    currentThemeIndex = themeIndex;
    raise(MyConstants::ON_THEME_CHANGED);
    return true;
}

int ZPThemeManager::getHeroSkinIndex(bool fetchFromDisk) {
    return readIndex(kHeroSkinEntry, ZP_HERO_SKIN_DEFAULT, currentHeroSkinIndex,
                     heroSkinIndexFetchedAtLeastOnce, fetchFromDisk);
}

bool ZPThemeManager::setHeroSkinIndex(int heroSkinIndex) {
    if (!writeIndex(kHeroSkinEntry, heroSkinIndex)) return false;
    currentHeroSkinIndex = heroSkinIndex;
    raise(MyConstants::ON_HERO_SKIN_CHANGED);
    // Comes last, when the skin is stored and the listeners have been told.
    zpChangeHeroPlayerFrame(heroSkinIndex);
    return true;
}

int ZPThemeManager::getFixedBackgroundFrameIndex() {
    return lookOf(knownTheme()).page;
}

int ZPThemeManager::getDynamicFrontLandFrameIndex() {
    return lookOf(knownTheme()).page;
}

int ZPThemeManager::getDynamicBackLandFrameIndex() {
    return lookOf(knownTheme()).page;
}

int ZPThemeManager::getEnemy1FrameIndex() {
    const int theme = knownTheme();
    const bool firstLook = platform::current::random().next() > 0.5;
    // Theme 3 gives page 5 or page 6, each about half the time.
    return firstLook ? 2 * theme - 1 : 2 * theme;
}

int ZPThemeManager::getEnemy2FrameIndex() {
    return lookOf(knownTheme()).page;
}

int ZPThemeManager::getExplosionEnemyFrameIndex() {
    // The sea theme has its own explosion on page 2; the other three share page 1.
    return lookOf(knownTheme()).explosionPage;
}

int ZPThemeManager::getStaticStartBackgroundFrameIndex() {
    return lookOf(knownTheme()).page;
}

bool ZPThemeManager::showClouds() {
    return lookOf(knownTheme()).clouds;
}

std::uint32_t ZPThemeManager::getTextColor() {
    return lookOf(knownTheme()).textColor;
}

std::string ZPThemeManager::getBackgroundThemeSound() {
    return lookOf(knownTheme()).music;
}

void ZPThemeManager::refreshBackgroundTheme() {
    showPage("zp_fixed_bg", getFixedBackgroundFrameIndex());
    for (const char* part : {"land_bg1_part1", "land_bg1_part2"}) {
        showPage(part, getDynamicFrontLandFrameIndex());
    }
    for (const char* part : {"land_bg2_part1", "land_bg2_part2"}) {
        showPage(part, getDynamicBackLandFrameIndex());
    }
}

void ZPThemeManager::refreshTextColorTheme() {
    const std::uint32_t color = getTextColor();
    for (const char* name : kThemedTexts) {
        if (auto field = zpStageChild<ZPBmpFontTextField>(name)) field->setTextColor(color);
    }
}

platform::Subscription ZPThemeManager::zpAddEventListener(
    const std::string& eventKey, platform::EventDispatcher::Listener listener) {
    return dispatcher.addEventListener(eventKey, std::move(listener));
}

int ZPThemeManager::knownTheme() {
    const int theme = getThemeIndex();
    // A stored 7 answers as theme 1 here, while currentThemeIndex keeps the 7.
    return theme >= ZP_THEME_DEFAULT && theme <= ZP_THEME_DESERT ? theme : ZP_THEME_DEFAULT;
}

int ZPThemeManager::readIndex(const char* entry, int defaultIndex, int& current, bool& fetched,
                              bool fetchFromDisk) {
    // A forced read goes to the store even when a value is already cached.
    if (!fetchFromDisk && fetched) return current;
    const json& data = store().data();
    int result = defaultIndex;
    // Without a record the default is returned and the cached field is left as it was; it starts
    // out as the default.
    if (data.contains(kRecordKey) && data[kRecordKey].is_object()) {
        result = readBack(data[kRecordKey], entry, defaultIndex);
        current = result;
    }
    // Set even when nothing could be read, so later calls answer from the field and do not
    // decipher again.
    fetched = true;
    return result;
}

bool ZPThemeManager::writeIndex(const char* entry, int index) {
    json& data = store().data();
    // Works on a copy of the record: the other entry is carried over, and a failed encipherment
    // leaves the store untouched. A missing or malformed record starts as an empty object.
    json record = data.contains(kRecordKey) && data[kRecordKey].is_object() ? data[kRecordKey]
                                                                            : json::object();
    const ZPGlobal::Text cipherText =
        ZPGlobal::encryptString(std::to_string(index), themeKey(), true);
    if (!cipherText) return false;
    record[entry] = *cipherText;
    data[kRecordKey] = std::move(record);
    store().flush();
    return true;
}

void ZPThemeManager::raise(const char* eventName) {
    platform::Event event(eventName);
    dispatcher.dispatchEvent(event);
}
