/*
 * Plays the game through driver scripts and checks the treasure chest gift and the score's share
 * button by the driver's answers, the log and the saved pictures. Each test fills a DriverScript,
 * passes its commands to GameInstall and looks an answer up by the name its command was added
 * under, so answers and commands must match one to one. The gift test starts the program twice on
 * one GameInstall, because the second run has to find the time and counts the first one saved. The
 * searched log texts follow the game letter for letter, odd spellings included.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "../platform/support/RefusingLoopbackPort.h"
#include "DriverScript.h"
#include "GameInstall.h"
#include "platform/graphics/BitmapData.h"

using nlohmann::json;

namespace {

// 24 December 2026, 10:00:00.5 UTC.
constexpr double kTenOClock = 1798106400.5;

// What a new install owns before any gift. Each key here also appears as a kind in kKindOfPage,
// which lets the test work out which single count a gift must have raised.
const std::map<std::string, int> kFirstTimeCounts{{"lives", 1},   {"bullets", 15},
                                                  {"magnets", 3}, {"godModes", 3},
                                                  {"charges", 3}, {"coinGenerators", 3}};
// The kind on each page of the gift popup's item strip, as the driver's counts name it.
const std::map<int, std::string> kKindOfPage{{1, "magnets"},        {2, "charges"}, {3, "godModes"},
                                             {4, "coinGenerators"}, {5, "bullets"}, {6, "lives"}};

// Moves the clock of a game that is already running, while startingAt sets it for the start.
// std::to_string writes six decimals, so the half second is kept: "unixtime 1798106400.500000".
std::string unixtime(double seconds) {
    return "unixtime " + std::to_string(seconds);
}

// The wall clock of a headless start, so the home page's first look at the gift sees it.
std::string startingAt(double seconds) {
    return "--unixtime " + std::to_string(seconds);
}

// The seconds an "hh:mm:ss" label shows.
int labelSeconds(const std::string& label) {
    // "00:59:56" gives 0 * 3600 + 59 * 60 + 56 = 3596. A label of any other shape gives -1, which
    // is far from every expected value, so the comparison fails instead of std::stoi throwing.
    std::smatch m;
    if (!std::regex_match(label, m, std::regex(R"((\d\d):(\d\d):(\d\d))"))) return -1;
    return std::stoi(m[1]) * 3600 + std::stoi(m[2]) * 60 + std::stoi(m[3]);
}

// The page of the gift that the log names, and the amount granted with it.
struct Grant {
    int page = 0;
    int amount = 0;
};

// Finds the grants in log order. The page line and the amount line must follow each other
// directly, and each number is a single digit, so a grant logged in another form is not counted
// and the size checks fail.
std::vector<Grant> grantsIn(const std::string& log) {
    std::vector<Grant> grants;
    const std::regex won(
        R"(Current won item index: (\d)\nTreausre chest gift raise \+(\d) items with SUCCESS)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), won); it != std::sregex_iterator();
         ++it) {
        grants.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
    }
    return grants;
}

// Taps the chest, looks at the popup during the shuffle and at its end, and at the chest.
void openTheGift(DriverScript& s, const std::string& name) {
    // The steps add up to 4 seconds from the tap to the "granted" and "waiting" answers, and to 6
    // seconds for "waiting later". The label checks depend on these sums, so a changed wait needs
    // changed expectations.
    s.add(name + " tap", "tap mess_zp.homePageTreasureChest");
    s.add("ms 1000");
    s.add(name + " shuffling", "dump treasureChestGiftPopup");
    s.add("ms 500");
    s.add(name + " shuffling later", "dump treasureChestGiftPopup");
    s.add("ms 2500");
    s.add(name + " granted", "state");
    s.add(name + " popup at the end", "dump treasureChestGiftPopup");
    s.add(name + " waiting", "dump mess_zp.homePageTreasureChest");
    s.add("ms 2000");
    s.add(name + " waiting later", "dump mess_zp.homePageTreasureChest");
}

TEST(HomeGift, AFirstLaunchGivesTheGiftARestartKeepsItsTimeAndAnHourLaterItIsDueAgain) {
    platform::test::RefusingLoopbackPort backend;
    ASSERT_TRUE(backend.bound());
    // One install serves both runs; a new one for the second run would start without the saved
    // gift time.
    GameInstall install(backend.url("/1/"));

    DriverScript first;
    first.add("frames 60");
    first.add("ready", "dump mess_zp.homePageTreasureChest");
    openTheGift(first, "first");
    first.add("tap treasureChestGiftPopup.btnClosePopup");
    first.add("ms 600");
    first.add("closed", "dump treasureChestGiftPopup");
    // The chest is tapped a second time within the hour. The tap still reaches it, but must bring
    // only the log message and no second grant.
    first.add("tap again", "tap mess_zp.homePageTreasureChest");
    ProgramRun run1 = install.start(first.commands(), "desktop", startingAt(kTenOClock));
    ASSERT_EQ(run1.exitCode, 0) << run1.log;
    // A missing answer would shift the later ones, and indexOf would then point at the wrong
    // command's answer.
    ASSERT_EQ(run1.answers.size(), first.commands().size()) << run1.log;
    auto answer1 = [&](const std::string& name) -> const json& {
        return run1.answers.at(first.indexOf(name));
    };

    // Page 1 of the chest is the gift that is due, page 2 the one that waits with a countdown.
    EXPECT_EQ(answer1("ready")["page"], 1);
    EXPECT_EQ(answer1("first tap")["target"], "homePageTreasureChest");
    const json& shuffling = answer1("first shuffling");
    EXPECT_EQ(shuffling["visible"], true);
    EXPECT_EQ(shuffling["alpha"], 1);
    const std::string countDuring = textOf(shuffling, "lblCntItems");
    EXPECT_NE(countDuring, textOf(answer1("first shuffling later"), "lblCntItems"))
        << "the count cycles";

    const std::vector<Grant> grants1 = grantsIn(run1.log);
    // Exactly one grant also proves that the second tap gave nothing.
    ASSERT_EQ(grants1.size(), 1u) << run1.log;
    const Grant gift1 = grants1[0];
    EXPECT_EQ(textOf(answer1("first popup at the end"), "lblCntItems"),
              std::to_string(gift1.amount));
    // One count rose by the drawn amount; the others kept the first-time defaults.
    const json& counts1 = answer1("first granted")["counts"];
    // With page 5 and an amount of 4, for example, bullets must be 15 + 4 = 19 while lives stay 1
    // and magnets 3.
    for (const auto& [kind, count] : kFirstTimeCounts) {
        EXPECT_EQ(counts1[kind], count + (kind == kKindOfPage.at(gift1.page) ? gift1.amount : 0))
            << kind;
    }

    // The chest waits with its label counting down from the hour.
    EXPECT_EQ(answer1("first waiting")["page"], 2);
    const int left = labelSeconds(textOf(answer1("first waiting"), "lblTime"));
    // The label is read 4 seconds after the tap, so it shows about 00:59:56; one second either way
    // allows for rounding and the frames around the tap.
    EXPECT_NEAR(left, 3600 - 4, 1);
    // The two dumps lie 2000 ms apart, so this difference is exact, whatever the first reading
    // was.
    EXPECT_EQ(labelSeconds(textOf(answer1("first waiting later"), "lblTime")), left - 2);
    EXPECT_EQ(answer1("closed")["visible"], false);
    EXPECT_EQ(answer1("tap again")["target"], "homePageTreasureChest");
    EXPECT_NE(run1.log.find("Gift is not yet available."), std::string::npos) << run1.log;

    // Half an hour later, a new start of the program: the chest still waits.
    DriverScript second;
    second.add("frames 60");
    second.add("still waiting", "dump mess_zp.homePageTreasureChest");
    // The hour runs from the first gift, which came a little after kTenOClock because frames ran
    // before the tap. The 2 extra seconds cover that delay.
    second.add(unixtime(kTenOClock + 3602));
    second.add("ms 1000");
    second.add("due again", "dump mess_zp.homePageTreasureChest");
    openTheGift(second, "second");
    ProgramRun run2 = install.start(second.commands(), "desktop", startingAt(kTenOClock + 1800));
    ASSERT_EQ(run2.exitCode, 0) << run2.log;
    ASSERT_EQ(run2.answers.size(), second.commands().size()) << run2.log;
    auto answer2 = [&](const std::string& name) -> const json& {
        return run2.answers.at(second.indexOf(name));
    };

    EXPECT_EQ(answer2("still waiting")["page"], 2);
    EXPECT_NEAR(labelSeconds(textOf(answer2("still waiting"), "lblTime")), 1800, 2);
    EXPECT_EQ(answer2("due again")["page"], 1);
    const std::vector<Grant> grants2 = grantsIn(run2.log);
    ASSERT_EQ(grants2.size(), 1u) << run2.log;
    // The count of the kind drawn now rose from what the first gift left.
    const std::string& kind2 = kKindOfPage.at(grants2[0].page);
    // counts1 still refers to the first run's answers. Adding to them, and not to the first-time
    // defaults, shows that the first gift was saved, also when both gifts are of the same kind.
    EXPECT_EQ(answer2("second granted")["counts"][kind2],
              counts1[kind2].get<int>() + grants2[0].amount);
    EXPECT_EQ(answer2("second waiting")["page"], 2);
}

TEST(HomeGift, TheShareButtonSavesThePictureOfTheScorePanelAndNamesTheFile) {
    platform::test::RefusingLoopbackPort backend;
    ASSERT_TRUE(backend.bound());
    GameInstall install(backend.url("/1/"));
    // The comparison picture goes beside the data directory, apart from the shares the game writes
    // inside it.
    const std::string frame =
        (std::filesystem::path(install.dataDir()).parent_path() / "end-of-game.png").string();
    DriverScript s;
    // Starts a game, waits until the continue menu is up and closes the session there, which leads
    // to the page with the share button.
    s.add("tap mess_zp.btn_home_start");
    s.add("ms 4000");
    s.add("frames 600");
    s.add("ms 1600");
    s.add("tap continueGameMenu.btnCloseGameSession");
    s.add("frames 60");
    // The frame is taken right before the tap, so that both pictures show the same moment.
    s.add("shot " + frame);
    s.add("share", "tap mess_zp.btn_share_score");
    ProgramRun run = install.start(s.commands());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.at(s.indexOf("share"))["target"], "btn_share_score") << run.log;

    const std::string shared = install.dataDir() + "/shares/share-1.png";
    EXPECT_NE(run.log.find("Native share: image saved to " + shared), std::string::npos) << run.log;
    const auto picture = platform::BitmapData::readPng(shared);
    const auto screen = platform::BitmapData::readPng(frame);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(screen);
    ASSERT_EQ(picture->width(), 512);
    ASSERT_EQ(picture->height(), 512);
    // It is the stage from (299, 20), as the frame showed it.
    int differing = 0;
    // A pixel differs when one of its three lower bytes is off by more than 8; the top byte is not
    // compared. The break counts a pixel once, however many of its channels differ.
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            const std::uint32_t a = picture->getPixel32(x, y);
            const std::uint32_t b = screen->getPixel32(299 + x, 20 + y);
            for (int shift : {0, 8, 16}) {
                if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 8) {
                    ++differing;
                    break;
                }
            }
        }
    }
    // Fewer than 2621 of the 262144 pixels may differ, so small drawing differences pass but a
    // shifted or wrong section does not.
    EXPECT_LT(differing, 512 * 512 / 100);
}

}  // namespace
