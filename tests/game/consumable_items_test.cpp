/*
 * Checks the stored and cached counts of six kinds of consumable items. Counts live as enciphered
 * strings in the cn_its object of the shared game data, under a key built from the installation
 * id, and the manager keeps a copy of each in memory. A read that fetches creates the defaults if
 * the object is missing and refreshes the copy; a plain read looks at memory only. Setting a count
 * needs the object to exist already, while raising one fetches by itself. ItemsStore supplies the
 * fresh store and the key handling, and its parameterised subclasses repeat the checks over kinds,
 * amounts and unreadable entries.
 */
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/ZPConsumableItemsManager.h"
#include "game/ZPGameUtils.h"
#include "game/ZPGlobal.h"
#include "game/ZPSettings.h"
#include "support/GlobalTestRuntime.h"

namespace {

using nlohmann::json;
using Items = ZPConsumableItemsManager;

// Has to differ from the id the session creates, or the old entries would still decipher in the
// test that switches to it.
constexpr const char* kOtherInstallationId = "0f0e0d0c-0b0a-4908-8706-050403020100";

// One kind of item as the manager offers it.
struct KindRow {
    const char* name;
    const char* entry;
    int newEntryCount;
    int awardIndex;
    // Member pointers let the tests treat the differently named methods of the kinds alike. The
    // bool asks for a fetch from the store, set reports success, and increase gives the new count
    // or -1.
    int (Items::*get)(bool);
    bool (Items::*set)(int);
    int (Items::*increase)(int);
};

void PrintTo(const KindRow& row, std::ostream* os) {
    *os << row.name;
}

// Bullets start at 15 and Lives at 1, the others at 3. Tests compare against these numbers, so
// they must match the manager's defaults.
const std::vector<KindRow> kKinds{
    {"Lives", "cn_its_lvs", 1, ZPGameUtils::ZP_AWARD_LIVES, &Items::getCountItemsLives,
     &Items::setCountItemsLives, &Items::increaseCountItemsLives},
    {"Bullets", "cn_its_bls", 15, ZPGameUtils::ZP_AWARD_BULLETS, &Items::getCountItemsBullets,
     &Items::setCountItemsBullet, &Items::increaseCountItemsBullets},
    {"Magnets", "cn_its_mgt", 3, ZPGameUtils::ZP_AWARD_MAGNETS, &Items::getCountItemsMagnet,
     &Items::setCountItemsMagnet, &Items::increaseCountItemsMagnets},
    {"GodModes", "cn_its_gm", 3, ZPGameUtils::ZP_AWARD_GOD_MODES, &Items::getCountItemsGodMode,
     &Items::setCountItemsGodmode, &Items::increaseCountItemsGodmode},
    {"Charges", "cn_its_crg", 3, ZPGameUtils::ZP_AWARD_CHARGES, &Items::getCountItemsCharge,
     &Items::setCountItemsCharge, &Items::increaseCountItemsCharge},
    {"CoinGenerators", "cn_its_cn_gen", 3, ZPGameUtils::ZP_AWARD_COIN_GENERATORS,
     &Items::getCountItemsCoinGenerator, &Items::setCountItemsCoinsGenerator,
     &Items::increaseCountItemsCoinsGenerator},
};

// A fresh store with an installation id and a manager that has read nothing yet.
class ItemsStore : public testing::Test {
protected:
    // The body runs after the members are constructed, so the runtime t already exists when
    // start() creates the session.
    ItemsStore() { start(); }

    // On a fresh game session.
    void start() {
        ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
        // A missing id becomes an empty string here rather than an error, which is why the first
        // test asserts its length before relying on keys.
        installationId = global.getLocalParseInstallationId(true, true).value_or("");
    }
    // A restart of the program on the same data folder.
    void restart() {
        // The runtime restarts before a new session is created. The installation id has to survive
        // this, since counts saved earlier are read back under a key made from it.
        t.restart();
        start();
    }

    Items& items() { return Items::getInstance(); }
    json& data() { return ZPGlobal::getInstance().sharedGameObj->data(); }
    std::string keyFor(const std::string& id) {
        const std::string& affix = ZPSettings::current().consumableItemsKeyAffix;
        return affix + id + affix;
    }
    // The stored entry read back under the current installation's key.
    std::optional<std::string> storedPlain(const char* entry) {
        // Call this only once cn_its is an object: operator[] inserts null for a missing key, and
        // value() throws on anything but an object. For the same reason the tests look for absence
        // with contains().
        return ZPGlobal::decryptString(data()["cn_its"].value(entry, std::string()),
                                       keyFor(installationId), true);
    }
    int get(const KindRow& k, bool fetch) { return (items().*k.get)(fetch); }
    bool set(const KindRow& k, int count) { return (items().*k.set)(count); }
    int increase(const KindRow& k, int amount) { return (items().*k.increase)(amount); }

    GlobalTestRuntime t;
    std::string installationId;
};

TEST_F(ItemsStore, TheFirstFetchStoresAllSixDefaultsEnciphered) {
    ASSERT_EQ(installationId.size(), 36u);
    EXPECT_FALSE(data().contains("cn_its"));
    // One fetch of a single kind is enough to create the entries and fill the memory copies of all
    // six.
    EXPECT_EQ(items().getCountItemsBullets(true), 15);

    ASSERT_TRUE(data()["cn_its"].is_object());
    EXPECT_EQ(data()["cn_its"].size(), 6u);
    for (const KindRow& k : kKinds) {
        const std::string stored = data()["cn_its"].value(k.entry, std::string());
        // Only the form of the cipher text is checked here. It is 44 characters long for one-digit
        // counts and for the two-digit 15 alike.
        EXPECT_EQ(stored.size(), 44u) << k.entry;
        EXPECT_EQ(stored.back(), '=') << k.entry;
        EXPECT_EQ(storedPlain(k.entry), std::to_string(k.newEntryCount)) << k.entry;
        // Every cache holds its default now, without another look at the store.
        EXPECT_EQ(get(k, false), k.newEntryCount) << k.name;
    }
}

TEST_F(ItemsStore, ReadsWithoutFetchingComeFromMemoryOnly) {
    items().getCountItemsCharge(true);
    const json created = data()["cn_its"];
    restart();
    // The first-time defaults were saved, not made again.
    EXPECT_EQ(data()["cn_its"], created);
    // After the restart the memory copy is 0 until something fetches, even though the store holds
    // 3.
    EXPECT_EQ(items().getCountItemsCharge(), 0);
    EXPECT_EQ(items().getCountItemsCharge(true), 3);
    EXPECT_EQ(data()["cn_its"], created);
    // Changing the store behind the manager's back makes the two sources differ: the plain read
    // still gives 3, and the fetch gives 8 and replaces the copy.
    data()["cn_its"]["cn_its_crg"] = *ZPGlobal::encryptString("8", keyFor(installationId), true);
    EXPECT_EQ(items().getCountItemsCharge(), 3);
    EXPECT_EQ(items().getCountItemsCharge(true), 8);
    EXPECT_EQ(items().getCountItemsCharge(), 8);
}

TEST_F(ItemsStore, NothingCanBeWrittenBeforeTheStoredCountsExist) {
    // A set does not create the defaults itself. It is refused, and neither the store nor the
    // memory copy changes.
    EXPECT_FALSE(items().setCountItemsMagnet(5));
    EXPECT_FALSE(data().contains("cn_its"));
    EXPECT_EQ(items().getCountItemsMagnet(), 0);
}

class ItemsKind : public ItemsStore, public testing::WithParamInterface<KindRow> {};

TEST_P(ItemsKind, SetRaiseAndReadBackAfterARestart) {
    const KindRow& k = GetParam();
    // The fetch is needed before set(), which fails while cn_its is missing.
    EXPECT_EQ(get(k, true), k.newEntryCount);
    ASSERT_TRUE(set(k, 7));
    EXPECT_EQ(get(k, false), 7);
    EXPECT_EQ(storedPlain(k.entry), "7");
    EXPECT_EQ(increase(k, 2), 9);
    EXPECT_EQ(get(k, false), 9);
    // Only this kind's entry changed.
    for (const KindRow& other : kKinds) {
        // Compares addresses, not text. This works because the parameter is a copy of a row in
        // kKinds and carries the same pointer.
        if (other.entry != k.entry) {
            EXPECT_EQ(storedPlain(other.entry), std::to_string(other.newEntryCount)) << other.entry;
        }
    }

    restart();
    EXPECT_EQ(get(k, true), 9);
}

TEST_P(ItemsKind, AChestAwardRaisesItsKind) {
    const KindRow& k = GetParam();
    get(k, true);
    // Setting 4 first makes the result independent of the kind's default; the award then adds one
    // and gives 5, in memory and in the store.
    ASSERT_TRUE(set(k, 4));
    const auto& raise = ZPGameUtils::hooks().raiseItemCount;
    ASSERT_TRUE(raise);
    EXPECT_EQ(raise(k.awardIndex), 5);
    EXPECT_EQ(get(k, false), 5);
    EXPECT_EQ(storedPlain(k.entry), "5");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemsKind, testing::ValuesIn(kKinds),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct RaiseCase {
    const char* name;
    // With a value, the test fetches and sets it first. Without one, the raise itself has to
    // create the defaults.
    std::optional<int> stored;  // none: a fresh store
    int amount;
    int result;
    int storedAfter;
};

void PrintTo(const RaiseCase& row, std::ostream* os) {
    *os << row.name;
}

class ItemsRaise : public ItemsStore, public testing::WithParamInterface<RaiseCase> {};

TEST_P(ItemsRaise, GivesTheNewCountOrMinusOne) {
    const RaiseCase& c = GetParam();
    if (c.stored) {
        items().getCountItemsMagnet(true);
        ASSERT_TRUE(items().setCountItemsMagnet(*c.stored));
    }
    // On a fresh store this plain read gives 0 and creates nothing, so the raise below still meets
    // a store without cn_its.
    const int cachedBefore = items().getCountItemsMagnet();
    EXPECT_EQ(items().increaseCountItemsMagnets(c.amount), c.result);
    EXPECT_EQ(storedPlain("cn_its_mgt"), std::to_string(c.storedAfter));
    // A refused raise must leave the memory copy alone; a successful one brings it level with the
    // store.
    EXPECT_EQ(items().getCountItemsMagnet(), c.result < 0 ? cachedBefore : c.storedAfter);
}

// A fresh store gives 3 + 2 = 5. A stored -4 counts as 0, so adding 2 gives 2 and not -2. INT_MAX
// - 1 can still take 1, but adding 2 would overflow, so the answer is -1 and the stored count
// stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemsRaise,
    testing::Values(RaiseCase{"FreshStoreStartsFromTheDefault", std::nullopt, 2, 5, 5},
                    RaiseCase{"NegativeCountStartsFromZero", -4, 2, 2, 2},
                    RaiseCase{"UpToTheLargestCount", INT_MAX - 1, 1, INT_MAX, INT_MAX},
                    // A wrapped, negative count would be stored otherwise.
                    RaiseCase{"BeyondTheLargestCountIsRefused", INT_MAX - 1, 2, -1, INT_MAX - 1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct EntryCase {
    const char* name;
    json stored;
    int reads;
};

void PrintTo(const EntryCase& row, std::ostream* os) {
    *os << row.name;
}

class ItemsEntry : public ItemsStore, public testing::WithParamInterface<EntryCase> {};

TEST_P(ItemsEntry, AnUnreadableEntryReadsAsZero) {
    items().getCountItemsLives(true);
    // Replaces one entry while cn_its stays an object, so the next fetch reads it instead of
    // creating defaults, and Lives gives 0 rather than 1.
    data()["cn_its"]["cn_its_lvs"] = GetParam().stored;
    EXPECT_EQ(items().getCountItemsLives(true), GetParam().reads);
    EXPECT_EQ(items().getCountItemsLives(), GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(Entries, ItemsEntry,
                         testing::Values(EntryCase{"Null", nullptr, 0},
                                         EntryCase{"PlainNumber", 4, 0},
                                         EntryCase{"NotCipherText", "4", 0},
                                         EntryCase{"Empty", "", 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ItemsStore, EntriesOfTheWrongKeyReadAsZero) {
    items().getCountItemsLives(true);
    // Same installation id but another affix, so the text is properly enciphered and yet
    // unreadable under the items key.
    const std::string themeKey =
        ZPSettings::current().themeKeyAffix + installationId + ZPSettings::current().themeKeyAffix;
    data()["cn_its"]["cn_its_lvs"] = *ZPGlobal::encryptString("6", themeKey, true);
    EXPECT_EQ(items().getCountItemsLives(true), 0);
    // With the right key the number is read leniently: the leading space is skipped and the text
    // after 6 is ignored.
    data()["cn_its"]["cn_its_lvs"] =
        *ZPGlobal::encryptString(" 6 lives", keyFor(installationId), true);
    EXPECT_EQ(items().getCountItemsLives(true), 6);
    // A single missing entry reads as 0. The default comes back only when the whole object is
    // absent or null.
    data()["cn_its"].erase("cn_its_lvs");
    EXPECT_EQ(items().getCountItemsLives(true), 0);
}

TEST_F(ItemsStore, ANullObjectIsCreatedAfresh) {
    data()["cn_its"] = nullptr;
    EXPECT_EQ(items().getCountItemsGodMode(true), 3);
    EXPECT_EQ(data()["cn_its"].size(), 6u);
}

TEST_F(ItemsStore, AnotherInstallationReadsZeroAndWritesUnderItsOwnKey) {
    for (const KindRow& k : kKinds) get(k, true);
    ZPGlobal::getInstance().setLocalParseInstallationId(std::string(kOtherInstallationId), true);
    // Keeps the fixture's copy in step with the session, so storedPlain() deciphers with the new
    // key.
    installationId = kOtherInstallationId;
    for (const KindRow& k : kKinds) EXPECT_EQ(get(k, true), 0) << k.name;
    // The old count cannot be read, so the raise starts from 0 and gives 4, not 15 + 4.
    EXPECT_EQ(items().increaseCountItemsBullets(4), 4);
    EXPECT_EQ(storedPlain("cn_its_bls"), "4");
}

TEST_F(ItemsStore, WithoutAnInstallationIdNothingIsStored) {
    // Without the id no key can be made. Fetches give 0, writes are refused, and not even the
    // defaults are created.
    data().erase("inst_id");
    for (const KindRow& k : kKinds) {
        EXPECT_EQ(get(k, true), 0) << k.name;
        EXPECT_FALSE(set(k, 2)) << k.name;
        EXPECT_EQ(increase(k, 1), -1) << k.name;
    }
    EXPECT_FALSE(data().contains("cn_its"));
    EXPECT_EQ(ZPGameUtils::addRandomItem(false), -1);
}

TEST_F(ItemsStore, LosingTheInstallationIdLaterLeavesStoreAndCacheAsTheyWere) {
    items().getCountItemsLives(true);
    const json before = data()["cn_its"];
    data().erase("inst_id");
    EXPECT_EQ(items().increaseCountItemsLives(1), -1);
    EXPECT_FALSE(items().setCountItemsBullet(20));
    EXPECT_EQ(data()["cn_its"], before);
    // Still 15 because the first fetch filled every copy and the refused set did not touch this
    // one. The fetch below gives 0 instead, as it needs the key.
    EXPECT_EQ(items().getCountItemsBullets(), 15);
    EXPECT_EQ(items().getCountItemsLives(true), 0);
}

}  // namespace
