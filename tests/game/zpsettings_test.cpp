/*
 * Checks how ZPSettings turns JSON text into settings, and which texts it refuses. A complete text
 * fills both server sections and the single values, while a missing, non-text or unsafe member
 * refuses the whole text with an error that names the member and shows no secret. The table-driven
 * refusals start from one valid document and change a single member, so a failure can be traced to
 * it. Parsing reports through an empty result plus the error text, whereas current hands out the
 * compiled-in settings.
 */
#include "game/ZPSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;

// A document that is accepted as it stands. Its REST and master keys contain the word Secret, so
// one search in an error message reveals a leak. The two server sections differ in every value, so
// reading from the wrong one would show.
const json kSettings = {
    {"production",
     {{"parseRoot", "http://127.0.0.1:1/1/"},
      {"appId", "prodAppId"},
      {"restKey", "prodRestSecret"},
      {"masterKey", "prodMasterSecret"}}},
    {"development",
     {{"parseRoot", "http://127.0.0.1:2/1/"},
      {"appId", "devAppId"},
      {"restKey", "devRestSecret"},
      {"masterKey", "devMasterSecret"}}},
    {"analyticsTrackingId", "UA-12345678-1"},
    {"iosLeaderboardId", "top_score"},
    {"pushSenderId", "123456789012"},
    {"keyAffixes", {{"affix1", "items-01"}, {"affix2", "theme-01"}, {"affix3", "gift-00001"}}}};

TEST(ZPSettings, ReadsEveryMemberToItsOwner) {
    std::string error;
    const auto s = ZPSettings::fromJsonText(kSettings.dump(), error);
    // An assertion and not an expectation, because the lines below dereference the result.
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->production.parseRoot, "http://127.0.0.1:1/1/");
    EXPECT_EQ(s->development.restKey, "devRestSecret");
    EXPECT_EQ(s->analyticsTrackingId, "UA-12345678-1");
    EXPECT_EQ(s->iosLeaderboardId, "top_score");
    EXPECT_EQ(s->pushSenderId, "123456789012");
    // The numbered affixes get their meaning here: affix1 goes to consumable items, affix2 to
    // themes and affix3 to treasure gifts.
    EXPECT_EQ(s->consumableItemsKeyAffix, "items-01");
    EXPECT_EQ(s->themeKeyAffix, "theme-01");
    EXPECT_EQ(s->treasureGiftKeyAffix, "gift-00001");
}

// The game holds no master key: an older file that names one is read all the same.
TEST(ZPSettings, AMasterKeyIsNeitherNeededNorKept) {
    json withoutKeys = kSettings;
    // Removed from both sections, since a requirement left in either one would refuse the text.
    withoutKeys["production"].erase("masterKey");
    withoutKeys["development"].erase("masterKey");
    for (const json& settings : {kSettings, withoutKeys}) {
        std::string error;
        const auto s = ZPSettings::fromJsonText(settings.dump(), error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->production.restKey, "prodRestSecret");
    }
}

class ZPSettingsMember : public testing::TestWithParam<const char*> {};

TEST_P(ZPSettingsMember, MissingOrNotATextRefusesTheFileNamingOnlyTheMember) {
    // A JSON pointer reaches nested and top-level members alike. For "/keyAffixes/affix1" the
    // parent is the keyAffixes object and the last part is affix1, while "/pushSenderId" has the
    // document itself as parent.
    const json::json_pointer member(GetParam());
    for (const bool remove : {true, false}) {
        // A fresh copy for each pass, so the removal in the first does not carry over into the
        // second.
        json broken = kSettings;
        if (remove) {
            broken[member.parent_pointer()].erase(member.back());
        } else {
            // A number in place of a text must be refused and not converted to "42".
            broken[member] = 42;
        }
        std::string error;
        EXPECT_FALSE(ZPSettings::fromJsonText(broken.dump(), error));
        // Rebuilds the name as the error spells it: "/production/restKey" loses its first slash
        // and becomes production.restKey.
        std::string dotted = member.to_string().substr(1);
        std::replace(dotted.begin(), dotted.end(), '/', '.');
        // The quotes belong to the search, so a longer name that merely contains this one does not
        // count.
        EXPECT_NE(error.find("'" + dotted + "'"), std::string::npos) << error;
        // The other keys are still in the text being parsed, so this also catches an error that
        // quotes its surroundings.
        EXPECT_EQ(error.find("Secret"), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ZPSettingsMember,
                         testing::Values("/production/parseRoot", "/production/restKey",
                                         "/development/appId", "/analyticsTrackingId",
                                         "/iosLeaderboardId", "/pushSenderId", "/keyAffixes/affix1",
                                         "/keyAffixes/affix3"));

// One member set to a value that is a proper text but must be refused for what it contains.
struct UnsafeSetting {
    const char* name;
    const char* member;
    const char* value;
};

class ZPSettingsUnsafe : public testing::TestWithParam<UnsafeSetting> {};

// A line break in a value would go out as a header line of its own; a plain http root outside
// this machine would send the keys in the clear.
TEST_P(ZPSettingsUnsafe, IsRefusedNamingOnlyTheMember) {
    const UnsafeSetting& c = GetParam();
    json settings = kSettings;
    settings[json::json_pointer(c.member)] = c.value;
    std::string error;
    EXPECT_FALSE(ZPSettings::fromJsonText(settings.dump(), error));
    std::string dotted = std::string(c.member).substr(1);
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    EXPECT_NE(error.find("'" + dotted + "'"), std::string::npos) << error;
    EXPECT_EQ(error.find("Secret"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZPSettingsUnsafe,
    testing::Values(UnsafeSetting{"CrLfInAppId", "/production/appId", "prodAppId\r\nX-Extra: 1"},
                    UnsafeSetting{"LfInRestKey", "/production/restKey", "prodRestSecret\n"},
                    UnsafeSetting{"CrInDevelopmentKey", "/development/restKey", "devRestSecret\r"},
                    UnsafeSetting{"LfInSenderId", "/pushSenderId", "1234\n56789012"},
                    UnsafeSetting{"LfInRoot", "/production/parseRoot", "https://example.com/1/\n"},
                    UnsafeSetting{"PlainHttpElsewhere", "/production/parseRoot",
                                  "http://example.com/1/"},
                    UnsafeSetting{"PlainHttpDevelopment", "/development/parseRoot",
                                  "http://192.168.1.20:1337/1/"},
                    UnsafeSetting{"LoopbackAsUserName", "/production/parseRoot",
                                  "http://127.0.0.1@example.com/1/"},
                    UnsafeSetting{"LoopbackAsSubdomain", "/production/parseRoot",
                                  "http://localhost.example.com/1/"},
                    UnsafeSetting{"OtherScheme", "/production/parseRoot", "ftp://127.0.0.1/1/"},
                    UnsafeSetting{"NoScheme", "/production/parseRoot", "127.0.0.1:1337/1/"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ZPSettings, HttpsAnywhereAndPlainHttpOnLoopbackAreAccepted) {
    for (const char* root : {"https://api.example.com/1/", "HTTPS://api.example.com:8443/1/",
                             "http://127.0.0.1:1337/1/", "http://127.9.8.7/1/",
                             "http://localhost:1337/1/", "http://[::1]:1337/1/"}) {
        json settings = kSettings;
        settings["production"]["parseRoot"] = root;
        std::string error;
        EXPECT_TRUE(ZPSettings::fromJsonText(settings.dump(), error)) << root << ": " << error;
    }
}

TEST(ZPSettings, ABrokenFileIsNotEchoed) {
    std::string error;
    // The text breaks off inside an object, so the JSON parser itself fails. Its own messages can
    // quote the input they last read, which is why passing one on unchanged could reveal a key.
    EXPECT_FALSE(ZPSettings::fromJsonText(R"({"production": {"masterKey": "Secret")", error));
    EXPECT_EQ(error.find("Secret"), std::string::npos) << error;
    // An unreadable file is reported with its path, which tells the user which file to look for.
    EXPECT_FALSE(ZPSettings::fromFile("/nonexistent/settings.json", error));
    EXPECT_NE(error.find("/nonexistent/settings.json"), std::string::npos);
}

TEST(ZPSettings, TheCompiledInSettingsFitTheKeyScheme) {
    const ZPSettings& s = ZPSettings::current();
    // The lengths are fixed at 8, 8 and 10 characters, the same as in the sample document above. A
    // compiled-in affix of another length fails here.
    EXPECT_EQ(s.consumableItemsKeyAffix.size(), 8u);
    EXPECT_EQ(s.themeKeyAffix.size(), 8u);
    EXPECT_EQ(s.treasureGiftKeyAffix.size(), 10u);
    // The closing slash is part of the requirement, so a root ending in "/1" fails.
    EXPECT_TRUE(s.production.parseRoot.ends_with("/1/")) << s.production.parseRoot;
    EXPECT_FALSE(s.production.appId.empty());
}

}  // namespace
