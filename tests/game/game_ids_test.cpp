/*
 * Loads an identifiers document into the static ZPGameIds and looks names up in it. A name that
 * has no match gives an empty optional, and a failed load empties the table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "ZPGooglePlayServices/ZPGameIds.h"
#include "support/ScriptedNativeHalf.h"

namespace {

// The identifiers as a game ships them (the browser's reader is held to the same answers).
std::string shippedIds() {
    // ZP_SOURCE_DIR comes from the build, so the working directory does not matter.
    std::ifstream in(std::string(ZP_SOURCE_DIR) + "/tests/game/fixtures/game-ids.xml");
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(GameIds, FindsTheFirstStringChildOfTheRootByName) {
    ASSERT_TRUE(ZPGameIds::initialize(shippedIds()));
    struct Case {
        const char* name;
        std::optional<std::string> id;
    };
    for (const Case& c :
         {Case{"app_id", "123456789012"}, Case{"leaderboard_high_score", "CgkIzpcatEAIQAQ"},
          Case{"achievement_first_flight", "Cgk<I>zpcatEAIQAg"}, Case{"nested", std::nullopt},
          Case{"count", std::nullopt}, Case{"missing", std::nullopt}}) {
        EXPECT_EQ(ZPGameIds::getIdByName(c.name), c.id) << c.name;
    }
}

// The good document is loaded first, so the lookup afterwards shows that a failed load also drops
// the old identifiers.
TEST(GameIds, ADocumentThatIsNotXmlLeavesNoneToSearch) {
    ASSERT_TRUE(ZPGameIds::initialize(shippedIds()));
    CapturedLog log;
    EXPECT_FALSE(ZPGameIds::initialize("<resources><string name=\"a\">x</resources>"));
    EXPECT_EQ(ZPGameIds::getIdByName("app_id"), std::nullopt);
    ASSERT_EQ(log.lines.size(), 1u);
    // rfind from position 0 matches only at the start, so the parser's own details may follow.
    EXPECT_EQ(log.lines[0].rfind("ZPGameIds: the identifiers document is not well-formed", 0), 0u);
}

}  // namespace
