/*
 * Checks how ZPGlobal keeps the installation id, the installation object id and the push token in
 * its shared store, and what it reports about the device. The tests first build a
 * GlobalTestRuntime and then a ZPGlobal inside it, and compare what the getters return with the
 * JSON in the store. Where saving is refused, the count of refused flushes shows whether a call
 * tried to save.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "game/ZPGlobal.h"
#include "game/ZPSettings.h"
#include "support/GlobalTestRuntime.h"

namespace {

using nlohmann::json;

// The pattern is static, so it is compiled once. The whole text has to match, and capital letters
// fail.
bool isLowerCaseUuid(const std::string& id) {
    static const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    return std::regex_match(id, form);
}

TEST(ZPGlobalInstallationId, GeneratingStoresFlushesAndKeepsTheId) {
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Refused);
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    t.clearLines();

    const ZPGlobal::Text id = global.getLocalParseInstallationId(true, true);
    ASSERT_TRUE(id);
    EXPECT_TRUE(isLowerCaseUuid(*id)) << *id;
    EXPECT_EQ(global.sharedGameObj->data()["inst_id"], *id);
    EXPECT_EQ(t.refusedFlushes(), 1);

    // The second call finds the id in the store, so it neither generates nor flushes although both
    // flags are set. The refused save did not lose the id.
    EXPECT_EQ(global.getLocalParseInstallationId(true, true), id);
    EXPECT_EQ(t.refusedFlushes(), 1);
}

TEST(ZPGlobalInstallationId, GeneratingWithoutFlushLeavesTheSavingToLater) {
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Refused);
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    t.clearLines();
    const ZPGlobal::Text id = global.getLocalParseInstallationId(true);
    ASSERT_TRUE(id);
    EXPECT_EQ(global.sharedGameObj->data()["inst_id"], *id);
    EXPECT_EQ(t.refusedFlushes(), 0);
}

TEST(ZPGlobalInstallationId, ReadingWithoutGeneratingWritesNothing) {
    GlobalTestRuntime t;
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    EXPECT_EQ(global.getLocalParseInstallationId(), std::nullopt);
    // Asks with contains because [] on a mutable json would itself add the missing key as null.
    EXPECT_FALSE(global.sharedGameObj->data().contains("inst_id"));
}

TEST(ZPGlobalInstallationId, TwoFreshInstallationsGetDifferentIds) {
    std::string ids[2];
    // Each pass ends its runtime before the next one begins, so the second id cannot be the first
    // one read back.
    for (std::string& id : ids) {
        GlobalTestRuntime t;
        id = ZPGlobal::createWithStoreOnlyForTests().getLocalParseInstallationId(true).value_or("");
    }
    EXPECT_TRUE(isLowerCaseUuid(ids[0]));
    EXPECT_NE(ids[0], ids[1]);
}

TEST(ZPGlobalInstallationId, SurvivesARestart) {
    GlobalTestRuntime t;
    const ZPGlobal::Text id =
        ZPGlobal::createWithStoreOnlyForTests().getLocalParseInstallationId(true, true);
    t.restart();
    // Reads without the generate flag, so the id can only come from what was flushed before the
    // restart.
    EXPECT_EQ(ZPGlobal::createWithStoreOnlyForTests().getLocalParseInstallationId(), id);
}

struct StoredText {
    const char* name;
    json stored;  // discarded: the key is absent
    ZPGlobal::Text reads;
};

class ZPGlobalStoredIdentity : public testing::TestWithParam<StoredText> {};

// One row goes under all three keys, since the getters share one rule: a JSON string is returned
// as it stands, while an absent key, null or a number reads as none. The 5 is not turned into "5".
TEST_P(ZPGlobalStoredIdentity, ReadsAsNoneUnlessItIsAText) {
    GlobalTestRuntime t;
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    json& data = global.sharedGameObj->data();
    for (const char* key : {"inst_id", "inst_oid", "push_token"}) {
        if (!GetParam().stored.is_discarded()) data[key] = GetParam().stored;
    }
    EXPECT_EQ(global.getLocalParseInstallationId(), GetParam().reads);
    EXPECT_EQ(global.getLocalParseInstallationObjectId(), GetParam().reads);
    EXPECT_EQ(global.currentPushToken(), GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZPGlobalStoredIdentity,
    testing::Values(StoredText{"Absent", json::value_t::discarded, std::nullopt},
                    StoredText{"Null", nullptr, std::nullopt},
                    StoredText{"Number", 5, std::nullopt}, StoredText{"Text", "a1B2", "a1B2"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ZPGlobalInstallationObjectId, NoneIsStoredAsNullAndFlushedOnlyWhenAsked) {
    GlobalTestRuntime t(GlobalTestRuntime::Saving::Refused);
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    t.clearLines();
    global.setLocalParseInstallationObjectId("Xy12");
    EXPECT_EQ(global.getLocalParseInstallationObjectId(), "Xy12");
    EXPECT_EQ(t.refusedFlushes(), 0);
    // Clearing keeps the key with a JSON null, which the getter reads like an absent one. Only
    // this call passes the flush flag, so the count goes from 0 to 1.
    global.setLocalParseInstallationObjectId(std::nullopt, true);
    EXPECT_TRUE(global.sharedGameObj->data().contains("inst_oid"));
    EXPECT_TRUE(global.sharedGameObj->data()["inst_oid"].is_null());
    EXPECT_EQ(global.getLocalParseInstallationObjectId(), std::nullopt);
    EXPECT_EQ(t.refusedFlushes(), 1);
}

TEST(ZPGlobalInstallationParams, CarryTheSenderIdOnlyWhenAsked) {
    GlobalTestRuntime t;
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    global.deviceTimezone = "Europe/Rome";
    global.deviceLanguage = "it";
    // The app version is not set here and goes out as null instead of being left out. Comparing
    // the whole object also proves that the sender id is absent.
    EXPECT_EQ(
        global.getExtraInstallationParams(),
        json({{"timeZone", "Europe/Rome"}, {"appVersion", nullptr}, {"deviceLanguage", "it"}}));
    const json withSender = global.getExtraInstallationParams(true);
    EXPECT_EQ(withSender.size(), 4u);
    EXPECT_EQ(withSender["GCMSenderId"], ZPSettings::current().pushSenderId);
}

}  // namespace
