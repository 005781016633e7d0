/*
 * Checks how the window's size and fullscreen state are read from text, kept between starts and
 * weighed against the command line. Most checks are tables of cases run through one test body
 * each, so a new rule usually needs only a new row. The recall tests put a file into a scratch
 * folder and open it through the store, looking both at the choice that comes back and at whether
 * something was logged.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/WindowMemory.h"
#include "platform/app/Log.h"
#include "platform/store/StoreDirectory.h"
#include "support/ScratchFolder.h"

namespace {

struct SizeTextCase {
    const char* text;
    std::optional<WindowSize> size;
};

class WindowSizeText : public ::testing::TestWithParam<SizeTextCase> {};

TEST_P(WindowSizeText, ReadsWidthByHeightWithinSaneBounds) {
    EXPECT_EQ(parseWindowSize(GetParam().text), GetParam().size) << GetParam().text;
}

// Both bounds are inclusive: 100 and 16384 pass, 99 and 16385 do not. The whole text must match,
// with a small x, no leading space and nothing after the height.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowSizeText,
    ::testing::Values(
        SizeTextCase{"1280x720", WindowSize{1280, 720}},
        SizeTextCase{"100x16384", WindowSize{100, 16384}}, SizeTextCase{"99x600", std::nullopt},
        SizeTextCase{"800x16385", std::nullopt}, SizeTextCase{"0x0", std::nullopt},
        SizeTextCase{"-800x600", std::nullopt}, SizeTextCase{"800", std::nullopt},
        SizeTextCase{"800x", std::nullopt}, SizeTextCase{"800X600", std::nullopt},
        SizeTextCase{"800x600x2", std::nullopt}, SizeTextCase{" 800x600", std::nullopt},
        SizeTextCase{"99999999999x600", std::nullopt}, SizeTextCase{"", std::nullopt}));

// No recalled size in the table equals this one, so a fallback cannot be mistaken for a value read
// from the file.
const WindowChoice kDefaults{{1136, 640}, false};

struct RecallCase {
    const char* name;
    const char* file;  // null: no file
    WindowChoice recalled;
    bool logged;
};

class WindowRecall : public ::testing::TestWithParam<RecallCase> {};

TEST_P(WindowRecall, TakesWhatIsSaneFromTheFileAndSaysWhatItIgnores) {
    const auto& c = GetParam();
    ScratchFolder dir;
    // The name has to be window.json, as the store opened below as "window" reads that file.
    if (c.file) std::ofstream(dir.file("window.json")) << c.file;
    std::vector<std::string> lines;
    // The sink keeps a reference to the local lines, so it is taken away again before the test
    // body ends; a later log line would otherwise write into a destroyed vector.
    platform::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    platform::StoreDirectory stores(dir.path());
    const WindowChoice recalled = WindowMemory(stores.open("window")).recall(kDefaults);
    platform::setLogSink(nullptr);
    EXPECT_EQ(recalled, c.recalled);
    // The message is built even when the check passes, and front() on an empty vector is
    // undefined, hence the test for empty.
    EXPECT_EQ(!lines.empty(), c.logged) << (lines.empty() ? "" : lines.front());
}

// Size and fullscreen are judged apart: a zero size falls back to 1136x640 but keeps fullscreen,
// and a bad fullscreen keeps 900x500. Width and height stand or fall together, so a width alone
// gives the default size. In WrappingSize, 4294968196 is 2^32 + 900 and would become a plausible
// 900 if cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowRecall,
    ::testing::Values(
        RecallCase{"NoFile", nullptr, kDefaults, false},
        RecallCase{"Sane",
                   R"({"width": 900, "height": 500, "fullscreen": true})",
                   {{900, 500}, true},
                   false},
        RecallCase{"ZeroSize",
                   R"({"width": 0, "height": 0, "fullscreen": true})",
                   {{1136, 640}, true},
                   true},
        RecallCase{"HugeSize", R"({"width": 100000, "height": 500})", kDefaults, true},
        // Far past what an int holds: refused, not wrapped round to a sane size.
        RecallCase{"WrappingSize", R"({"width": 4294968196, "height": 500})", kDefaults, true},
        RecallCase{"HalfASize", R"({"width": 900})", kDefaults, true},
        RecallCase{"SizeAsText", R"({"width": "900", "height": 500})", kDefaults, true},
        RecallCase{"FractionalSize", R"({"width": 900.5, "height": 500})", kDefaults, true},
        RecallCase{"FullscreenAsText",
                   R"({"width": 900, "height": 500, "fullscreen": "yes"})",
                   {{900, 500}, false},
                   true},
        RecallCase{"NotJson", "{\"width\": 9", kDefaults, true},
        RecallCase{"NotAnObject", "[900, 500]", kDefaults, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WindowMemory, WhatIsRememberedIsRecalledAtTheNextStart) {
    ScratchFolder dir;
    {
        // This store and memory are gone before the next ones are opened, so the recall below has
        // to come from the folder and not from an object still in use.
        platform::StoreDirectory stores(dir.path());
        WindowMemory memory(stores.open("window"));
        memory.remember({{1000, 700}, false});
        // The second call replaces both the size and the fullscreen state of the first.
        memory.remember({{900, 500}, true});
    }
    platform::StoreDirectory stores(dir.path());
    EXPECT_EQ(WindowMemory(stores.open("window")).recall(kDefaults),
              (WindowChoice{{900, 500}, true}));
}

struct ChoiceCase {
    const char* name;
    WindowChoice remembered;
    std::optional<WindowSize> askedSize;
    // False means that fullscreen was not asked for, not that a window was: with no size given
    // either, a remembered fullscreen stays.
    bool askedFullscreen;
    WindowChoice chosen;
};

class WindowChoiceAtStart : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(WindowChoiceAtStart, TheCommandLineWinsOverTheMemory) {
    const auto& c = GetParam();
    EXPECT_EQ(chooseWindow(c.remembered, c.askedSize, c.askedFullscreen), c.chosen);
}

// A size asked for alone also turns a remembered fullscreen off, since it would not be seen there.
// Fullscreen asked for alone keeps the remembered 900x500, and when both are asked for, both are
// taken.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowChoiceAtStart,
    ::testing::Values(
        ChoiceCase{"NothingAsked", {{900, 500}, true}, std::nullopt, false, {{900, 500}, true}},
        ChoiceCase{"ASizeOpensAWindow",
                   {{900, 500}, true},
                   WindowSize{640, 400},
                   false,
                   {{640, 400}, false}},
        ChoiceCase{"Fullscreen", {{900, 500}, false}, std::nullopt, true, {{900, 500}, true}},
        ChoiceCase{
            "BothAsked", {{900, 500}, false}, WindowSize{640, 400}, true, {{640, 400}, true}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
