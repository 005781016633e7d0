#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ZPGooglePlayServices/ZPGameIds.h"
#include "support/ScriptedNativeHalf.h"

namespace {

const char* const IDS = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Play Games identifiers -->
<resources>
  <string name="app_id">123456789012</string>
  <string name="leaderboard_high_score">
      CgkIzpcatEAIQAQ
  </string>
  <string name="app_id">shadowed</string>
  <string name="achievement_first_flight"><![CDATA[Cgk<I>zpcat]]>EAIQAg</string>
  <group><string name="nested">not a child of the root</string></group>
  <integer name="count">3</integer>
</resources>)";

TEST(GameIds, FindsTheFirstStringChildOfTheRootByName) {
    ASSERT_TRUE(ZPGameIds::initialize(IDS));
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

TEST(GameIds, ADocumentThatIsNotXmlLeavesNoneToSearch) {
    ASSERT_TRUE(ZPGameIds::initialize(IDS));
    CapturedLog log;
    EXPECT_FALSE(ZPGameIds::initialize("<resources><string name=\"a\">x</resources>"));
    EXPECT_EQ(ZPGameIds::getIdByName("app_id"), std::nullopt);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("ZPGameIds: the identifiers document is not well-formed", 0), 0u);
}

}  // namespace
