/*
 * Each of the six item counts lives twice, as enciphered text in the store's JSON object and as a
 * plain int in the manager. The public getters, setters and raisers only pick a Kind and hand it
 * to getCount, setCount or increaseCount, which go through the cipher and the store and then
 * refresh the int. A tap on a finger pays first by storing the lowered count, then refreshes the
 * counters, and only then fires or switches on a power; the end of that finger's reload switches
 * the power off. Setters need the stored object to exist, and a read from disk is what creates it.
 */
#include "game/ZPConsumableItemsManager.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "common/MyUtil.h"
#include "game/GameSession.h"
#include "game/ZPGamePowers.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPSettings.h"
#include "game/ZPWeaponManager.h"
#include "platform/app/Log.h"
#include "widgets/ZPFingerprint.h"

using nlohmann::json;

namespace {

// Top-level key in the store; the entry names of the kinds below are keys inside the object it
// holds.
constexpr const char* kConsumablesKey = "cn_its";

// Returned by reference so that getInstance can fill the pointer in place. It is looked up at each
// call, so the manager meant is that of whichever session is current.
std::unique_ptr<ZPConsumableItemsManager>& theManager() {
    return GameSession::current().items;
}

// The shared object is dereferenced without a test, so it must be set before a count is read from
// or written to disk.
platform::Store& store() {
    return *ZPGlobal::getInstance().sharedGameObj;
}

// While the coin generator is on, coins come this often.
constexpr double kCoinGeneratorCreationDelayMs = 1500;

// Looked up afresh on each use instead of being kept; callers test for null and carry on without
// the controller.
std::shared_ptr<ZPFingerprint> gameFingerprint() {
    return ZPGameUtils::zpStageChild<ZPFingerprint>("gameFingerprint");
}

// Without a coin timer nothing happens, and the delay is not remembered for a later one.
void setCoinCreationDelay(double ms) {
    if (const auto& timer = ZPGameVars::getInstance().timerCreateCoin) timer->setDelay(ms);
}

// The hook is optional: while it is empty, counts still change and only this refresh is skipped.
void refreshItemCounters() {
    if (ZPGameUtils::hooks().refreshItemCounters) ZPGameUtils::hooks().refreshItemCounters();
}

}  // namespace

// A Kind ties a store entry and a first-time count to a pointer to the member that caches the
// count, so one set of private methods serves all six. The entry names are part of the saved
// format: under a changed name an existing count would no longer be found and would read as 0.
const ZPConsumableItemsManager::Kind ZPConsumableItemsManager::kLives{
    "cn_its_lvs", NEW_ENTRY_COUNT_LIVES, &ZPConsumableItemsManager::countItemsLives};
const ZPConsumableItemsManager::Kind ZPConsumableItemsManager::kBullets{
    "cn_its_bls", NEW_ENTRY_COUNT_BULLETS, &ZPConsumableItemsManager::countItemsBullets};
const ZPConsumableItemsManager::Kind ZPConsumableItemsManager::kMagnets{
    "cn_its_mgt", NEW_ENTRY_COUNT_POWER_MAGNETS, &ZPConsumableItemsManager::countItemsMagnetEffect};
const ZPConsumableItemsManager::Kind ZPConsumableItemsManager::kGodModes{
    "cn_its_gm", NEW_ENTRY_COUNT_POWER_GOD_MODES,
    &ZPConsumableItemsManager::countItemsGodModeEffect};
const ZPConsumableItemsManager::Kind ZPConsumableItemsManager::kCharges{
    "cn_its_crg", NEW_ENTRY_COUNT_POWER_CHARGES, &ZPConsumableItemsManager::countItemsChargeEffect};
const ZPConsumableItemsManager::Kind ZPConsumableItemsManager::kCoinGenerators{
    "cn_its_cn_gen", NEW_ENTRY_COUNT_POWER_COIN_GENERATORS,
    &ZPConsumableItemsManager::countItemsCoinsGeneratorEffect};

// `manager` refers to the session's own pointer, so the reset is seen by later calls. The award
// hook is set together with each new manager.
ZPConsumableItemsManager& ZPConsumableItemsManager::getInstance() {
    auto& manager = theManager();
    if (!manager) {
        manager.reset(new ZPConsumableItemsManager());
        // A chest caught in a run raises the kind of its award index.
        hooks().raiseItemCount = [](int awardIndex) {
            // The hook captures nothing and asks for the manager when the award happens, so it
            // holds no reference that could go stale.
            ZPConsumableItemsManager& items = getInstance();
            switch (awardIndex) {
                case ZP_AWARD_BULLETS:
                    return items.increaseCountItemsBullets(1);
                case ZP_AWARD_MAGNETS:
                    return items.increaseCountItemsMagnets(1);
                case ZP_AWARD_COIN_GENERATORS:
                    return items.increaseCountItemsCoinsGenerator(1);
                case ZP_AWARD_CHARGES:
                    return items.increaseCountItemsCharge(1);
                case ZP_AWARD_GOD_MODES:
                    return items.increaseCountItemsGodmode(1);
                case ZP_AWARD_LIVES:
                    return items.increaseCountItemsLives(1);
                default:
                    // The same -1 that increaseCount gives for a count it cannot store, so the
                    // caller has one value to test for both.
                    return -1;
            }
        };
    }
    return *manager;
}

// Without the flag the answer comes from memory, which holds 0 until a disk read or a successful
// store has filled it.
int ZPConsumableItemsManager::getCountItemsLives(bool fetchFromDisk) {
    return getCount(kLives, fetchFromDisk);
}
int ZPConsumableItemsManager::getCountItemsBullets(bool fetchFromDisk) {
    return getCount(kBullets, fetchFromDisk);
}
int ZPConsumableItemsManager::getCountItemsMagnet(bool fetchFromDisk) {
    return getCount(kMagnets, fetchFromDisk);
}
int ZPConsumableItemsManager::getCountItemsGodMode(bool fetchFromDisk) {
    return getCount(kGodModes, fetchFromDisk);
}
int ZPConsumableItemsManager::getCountItemsCharge(bool fetchFromDisk) {
    return getCount(kCharges, fetchFromDisk);
}
int ZPConsumableItemsManager::getCountItemsCoinGenerator(bool fetchFromDisk) {
    return getCount(kCoinGenerators, fetchFromDisk);
}

// The setters do not clamp; keeping the number at 0 or above is left to callers, as the tap
// handlers do with std::max.
bool ZPConsumableItemsManager::setCountItemsLives(int count) {
    return setCount(kLives, count);
}
bool ZPConsumableItemsManager::setCountItemsBullet(int count) {
    return setCount(kBullets, count);
}
bool ZPConsumableItemsManager::setCountItemsMagnet(int count) {
    return setCount(kMagnets, count);
}
bool ZPConsumableItemsManager::setCountItemsGodmode(int count) {
    return setCount(kGodModes, count);
}
bool ZPConsumableItemsManager::setCountItemsCharge(int count) {
    return setCount(kCharges, count);
}
bool ZPConsumableItemsManager::setCountItemsCoinsGenerator(int count) {
    return setCount(kCoinGenerators, count);
}

int ZPConsumableItemsManager::increaseCountItemsLives(int amount) {
    return increaseCount(kLives, amount);
}
int ZPConsumableItemsManager::increaseCountItemsBullets(int amount) {
    return increaseCount(kBullets, amount);
}
int ZPConsumableItemsManager::increaseCountItemsMagnets(int amount) {
    return increaseCount(kMagnets, amount);
}
int ZPConsumableItemsManager::increaseCountItemsGodmode(int amount) {
    return increaseCount(kGodModes, amount);
}
int ZPConsumableItemsManager::increaseCountItemsCharge(int amount) {
    return increaseCount(kCharges, amount);
}
int ZPConsumableItemsManager::increaseCountItemsCoinsGenerator(int amount) {
    return increaseCount(kCoinGenerators, amount);
}

// A disk read has three outcomes. With no stored object, all six kinds are created and this kind's
// default is returned: a new player's first read of bullets gives 15. If that creation fails, the
// result is 0. Otherwise the entry is deciphered into the cache and returned.
int ZPConsumableItemsManager::getCount(const Kind& kind, bool fetchFromDisk) {
    if (!fetchFromDisk) return this->*kind.cached;
    // The creation fills the caches itself, so the default can be returned without reading it
    // back; when it fails the caches keep their values.
    if (!getConsumableObject()) return consumableObjectFirstInit() ? kind.newEntryCount : 0;
    this->*kind.cached = decryptValue(getRawItemCountFromKey(kind.entry), 0);
    return this->*kind.cached;
}

// The store comes first and the cache second, so a refused write leaves the cached count as it
// was.
bool ZPConsumableItemsManager::setCount(const Kind& kind, int count) {
    if (!setCountItemsForKey(kind.entry, count)) return false;
    this->*kind.cached = count;
    return true;
}

int ZPConsumableItemsManager::increaseCount(const Kind& kind, int amount) {
    // Reading from disk also creates the stored object when there is none, which setCount depends
    // on. A new player's first magnet award therefore goes from 3 to 4.
    const int current = std::max(getCount(kind, true), 0);
    // A sum beyond the counts' 32 bits cannot be stored; it must not wrap to a negative count.
    const long long raised = static_cast<long long>(current) + amount;
    // For example, 2147483647 plus 1 is 2147483648 in the wider type and is turned away here with
    // the stored count unchanged.
    if (raised > std::numeric_limits<int>::max()) return -1;
    // The cast is exact: the upper bound has just been tested, and with `current` at least 0 no
    // int amount can bring the sum below the range.
    const int count = static_cast<int>(raised);
    return setCount(kind, count) ? count : -1;
}

// The whole object is built before the store is touched, so a failed encipherment leaves neither a
// partial object nor changed caches. It overwrites whatever the key held, which is why getCount
// calls it only when no object is found.
bool ZPConsumableItemsManager::consumableObjectFirstInit() {
    // A new kind has to be listed here as well, or a new player would get no entry for it and its
    // count would read as 0.
    static const std::array<const Kind*, 6> kKinds{&kLives,    &kBullets, &kMagnets,
                                                   &kGodModes, &kCharges, &kCoinGenerators};
    json consumables = json::object();
    for (const Kind* kind : kKinds) {
        const auto stored = encryptValue(kind->newEntryCount);
        // Nothing has been written at this point, so the next disk read finds no object and tries
        // again.
        if (!stored) return false;
        consumables[kind->entry] = *stored;
    }
    store().data()[kConsumablesKey] = std::move(consumables);
    store().flush();
    for (const Kind* kind : kKinds) this->*kind->cached = kind->newEntryCount;
    return true;
}

// Changes one entry of an existing object and leaves the others alone. It does not create the
// object, since that would leave the other kinds without their defaults.
bool ZPConsumableItemsManager::setCountItemsForKey(const char* entry, int count) {
    json* consumables = getConsumableObject();
    if (!consumables) return false;
    const auto stored = encryptValue(count);
    // Tested before the assignment, so the old text survives when the new count cannot be
    // enciphered.
    if (!stored) return false;
    (*consumables)[entry] = *stored;
    store().flush();
    return true;
}

// The pointer leads into the store's live data, so writing through it changes the store at once;
// do not keep it across a call that replaces the object. A value of another type under the key
// counts as absent, and getCount then replaces it with the defaults.
json* ZPConsumableItemsManager::getConsumableObject() {
    json& data = store().data();
    const auto found = data.find(kConsumablesKey);
    return found != data.end() && found->is_object() ? &*found : nullptr;
}

// Counts are stored as cipher text, so an entry that is not a string, even a plain number, is
// treated as missing.
std::optional<std::string> ZPConsumableItemsManager::getRawItemCountFromKey(const char* entry) {
    const json* consumables = getConsumableObject();
    if (!consumables) return std::nullopt;
    const auto found = consumables->find(entry);
    if (found == consumables->end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The count is enciphered as decimal text, 15 as "15". decryptValue must use the same key and the
// same last argument to get it back.
std::optional<std::string> ZPConsumableItemsManager::encryptValue(int count) {
    return ZPGlobal::encryptString(std::to_string(count), getEncryptConsumableItemsKey(), true);
}

// The default stands in both for a missing entry and for text that cannot be deciphered; otherwise
// the integer at the start of the plain text is the count.
int ZPConsumableItemsManager::decryptValue(const std::optional<std::string>& stored,
                                           int defaultCount) {
    if (!stored) return defaultCount;
    const auto plain = ZPGlobal::decryptString(stored, getEncryptConsumableItemsKey(), true);
    return plain ? MyUtil::parseLeadingInteger(*plain) : defaultCount;
}

// The affix goes on both sides of the id: affix "x" and id "7" would give "x7x". Both parts must
// stay the same for counts stored earlier to be deciphered again.
std::optional<std::string> ZPConsumableItemsManager::getEncryptConsumableItemsKey() {
    const auto id = ZPGlobal::getInstance().getLocalParseInstallationId();
    if (!id) return std::nullopt;
    const std::string& affix = ZPSettings::current().consumableItemsKeyAffix;
    return affix + *id + affix;
}

// Without a controller on the stage this does nothing, so it has to run once the controller is
// there, and again for a new one.
void ZPConsumableItemsManager::bindFingerprintEvents() {
    const auto controller = gameFingerprint();
    if (!controller) return;
    // The handlers go through the singleton, so a slot never outlives the manager it calls.
    controller->onClickFinger0 = [] { getInstance().onFingerClick0(); };
    controller->onClickFinger1 = [] { getInstance().onFingerClick1(); };
    controller->onClickFinger2 = [] { getInstance().onFingerClick2(); };
    controller->onClickFinger3 = [] { getInstance().onFingerClick3(); };
    controller->onClickFinger4 = [] { getInstance().onFingerClick4(); };
    // Finger 0 gets no reload handler, since a shot leaves no power to switch off.
    controller->onReloadCompletedFinger1 = [] { getInstance().onReloadCompletedFinger1(); };
    controller->onReloadCompletedFinger2 = [] { getInstance().onReloadCompletedFinger2(); };
    controller->onReloadCompletedFinger3 = [] { getInstance().onReloadCompletedFinger3(); };
    controller->onReloadCompletedFinger4 = [] { getInstance().onReloadCompletedFinger4(); };
}

// Keep this list in step with bindFingerprintEvents; a slot left out here would go on calling the
// manager.
void ZPConsumableItemsManager::unbindFingerprintEvents() {
    const auto controller = gameFingerprint();
    if (!controller) return;
    controller->onClickFinger0 = nullptr;
    controller->onClickFinger1 = nullptr;
    controller->onClickFinger2 = nullptr;
    controller->onClickFinger3 = nullptr;
    controller->onClickFinger4 = nullptr;
    controller->onReloadCompletedFinger1 = nullptr;
    controller->onReloadCompletedFinger2 = nullptr;
    controller->onReloadCompletedFinger3 = nullptr;
    controller->onReloadCompletedFinger4 = nullptr;
}

// With 15 bullets and a weapon that costs 4, 11 is stored before the shot leaves. With 3 bullets
// the finger is disabled and nothing is spent.
void ZPConsumableItemsManager::onFingerClick0() {
    // The disk read gives a new player the stored defaults, without which the payment below would
    // fail.
    const int bullets = getCountItemsBullets(true);
    const int cost = ZPWeaponManager::getRequiredBulletsCountForShoot();
    if (bullets < cost) {
        if (const auto controller = gameFingerprint()) controller->enableFinger0(false);
        return;
    }
    // A shot the weapon would refuse (a paused game) must not be paid for.
    if (!ZPWeaponManager::canShootBullet()) return;
    if (!setCountItemsBullet(std::max(bullets - cost, 0))) {
        platform::log("Unable to update the amount of bullet on disk");
        return;
    }
    // The refresh may fall back to weapon 0 first; the shot is then weapon 0's.
    refreshItemCounters();
    ZPWeaponManager::shootBullet();
}

void ZPConsumableItemsManager::onFingerClick1() {
    spendItemOnPower(kMagnets, &ZPGamePowers::enablePowerEffectMagnet,
                     "Unable to update the amount of magnet on disk");
}

void ZPConsumableItemsManager::onFingerClick2() {
    spendItemOnPower(kCharges, &ZPGamePowers::enablePowerEffectChargeAttack,
                     "Unable to update the amount of charge on disk");
}

void ZPConsumableItemsManager::onFingerClick3() {
    spendItemOnPower(kGodModes, &ZPGamePowers::enablePowerEffectGodMode,
                     "Unable to update the amount of god mode on disk");
}

void ZPConsumableItemsManager::onFingerClick4() {
    // The coin timer is sped up only when the item was paid for; onReloadCompletedFinger4 puts the
    // usual delay back.
    if (spendItemOnPower(kCoinGenerators, &ZPGamePowers::enablePowerEffectCoinGeneratorMode,
                         "Unable to update the amount of coin generator on disk")) {
        setCoinCreationDelay(kCoinGeneratorCreationDelayMs);
    }
}

// The cached count is enough here, because the tap that started the power updated it through
// setCount. The power goes off whether or not items are left; only the finger depends on the
// count.
void ZPConsumableItemsManager::onReloadCompletedFinger1() {
    if (countItemsMagnetEffect <= 0) {
        if (const auto controller = gameFingerprint()) controller->enableFinger1(false);
    }
    ZPGamePowers::getInstance().enablePowerEffectMagnet(false);
}

void ZPConsumableItemsManager::onReloadCompletedFinger2() {
    if (countItemsChargeEffect <= 0) {
        if (const auto controller = gameFingerprint()) controller->enableFinger2(false);
    }
    ZPGamePowers::getInstance().enablePowerEffectChargeAttack(false);
}

void ZPConsumableItemsManager::onReloadCompletedFinger3() {
    if (countItemsGodModeEffect <= 0) {
        if (const auto controller = gameFingerprint()) controller->enableFinger3(false);
    }
    ZPGamePowers::getInstance().enablePowerEffectGodMode(false);
}

void ZPConsumableItemsManager::onReloadCompletedFinger4() {
    if (countItemsCoinsGeneratorEffect <= 0) {
        if (const auto controller = gameFingerprint()) controller->enableFinger4(false);
    }
    ZPGamePowers::getInstance().enablePowerEffectCoinGeneratorMode(false);
    // Without this, coins would keep coming at the generator's pace after its power had ended.
    setCoinCreationDelay(ZPGameVars::coinCreationDelay);
}

// Shared body of the four power taps: 3 items become 2 on disk and in the cache before the power
// goes on. The result lets a caller add effects of its own, as finger 4 does with the coin timer.
bool ZPConsumableItemsManager::spendItemOnPower(const Kind& kind,
                                                void (ZPGamePowers::*enablePower)(bool),
                                                const char* failureLine) {
    const int count = getCount(kind, true);
    if (!setCount(kind, std::max(count - 1, 0))) {
        platform::log(failureLine);
        return false;
    }
    refreshItemCounters();
    (ZPGamePowers::getInstance().*enablePower)(true);
    return true;
}
