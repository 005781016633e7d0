#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/ZPGameUtils.h"

class ZPGamePowers;

// The player's consumable items (lives, bullets and the four powers): the single owner of their
// counts, kept enciphered under the installation-bound key in the store's "cn_its" object and
// cached in memory.
class ZPConsumableItemsManager : public ZPGameUtils {
public:
    // What a new player owns.
    static constexpr int NEW_ENTRY_COUNT_LIVES = 1;
    static constexpr int NEW_ENTRY_COUNT_BULLETS = 15;
    static constexpr int NEW_ENTRY_COUNT_POWER_MAGNETS = 3;
    static constexpr int NEW_ENTRY_COUNT_POWER_GOD_MODES = 3;
    static constexpr int NEW_ENTRY_COUNT_POWER_CHARGES = 3;
    static constexpr int NEW_ENTRY_COUNT_POWER_COIN_GENERATORS = 3;

    // The first call creates the manager and lets the item award raise counts through it; it
    // reads nothing from the store.
    static ZPConsumableItemsManager& getInstance();

    // The cached count, or with fetchFromDisk the stored one (creating the stored counts with
    // their defaults the first time). 0 when the stored count cannot be read.
    int getCountItemsLives(bool fetchFromDisk = false);
    int getCountItemsBullets(bool fetchFromDisk = false);
    int getCountItemsMagnet(bool fetchFromDisk = false);
    int getCountItemsGodMode(bool fetchFromDisk = false);
    int getCountItemsCharge(bool fetchFromDisk = false);
    int getCountItemsCoinGenerator(bool fetchFromDisk = false);

    // Stores the count as given; false, changing nothing, before the stored counts exist or
    // without an installation id.
    bool setCountItemsLives(int count);
    bool setCountItemsBullet(int count);
    bool setCountItemsMagnet(int count);
    bool setCountItemsGodmode(int count);
    bool setCountItemsCharge(int count);
    bool setCountItemsCoinsGenerator(int count);

    // Adds to the stored count (a negative one counts as 0): the new count, or -1 when it
    // cannot be stored.
    int increaseCountItemsLives(int amount);
    int increaseCountItemsBullets(int amount);
    int increaseCountItemsMagnets(int amount);
    int increaseCountItemsGodmode(int amount);
    int increaseCountItemsCharge(int amount);
    int increaseCountItemsCoinsGenerator(int amount);

    // Puts the handlers below into the slots of the root clip's "gameFingerprint" controller:
    // the five taps and the reload ends of fingers 1 to 4. Unbinding empties the same slots.
    void bindFingerprintEvents();
    void unbindFingerprintEvents();

    // Finger 0 pays the selected weapon's bullets and fires it; fingers 1 to 4 spend one item
    // and switch on the magnet, the charge attack, god mode and the coin generator.
    void onFingerClick0();
    void onFingerClick1();
    void onFingerClick2();
    void onFingerClick3();
    void onFingerClick4();
    // A power finger's reload has ended: its power goes off, and the finger too when none is
    // left.
    void onReloadCompletedFinger1();
    void onReloadCompletedFinger2();
    void onReloadCompletedFinger3();
    void onReloadCompletedFinger4();

private:
    // One kind of item: its entry in "cn_its", its first-time default and its cached count.
    struct Kind {
        const char* entry;
        int newEntryCount;
        int ZPConsumableItemsManager::*cached;
    };
    static const Kind kLives, kBullets, kMagnets, kGodModes, kCharges, kCoinGenerators;

    ZPConsumableItemsManager() = default;

    int getCount(const Kind& kind, bool fetchFromDisk);
    bool setCount(const Kind& kind, int count);
    int increaseCount(const Kind& kind, int amount);
    // Spends one item of the kind on its power; false, with the power left off, when the new
    // count cannot be stored.
    bool spendItemOnPower(const Kind& kind, void (ZPGamePowers::*enablePower)(bool),
                          const char* failureLine);

    bool consumableObjectFirstInit();
    bool setCountItemsForKey(const char* entry, int count);
    // The stored "cn_its" object, or none.
    nlohmann::json* getConsumableObject();
    // One stored entry's text, or none.
    std::optional<std::string> getRawItemCountFromKey(const char* entry);
    std::optional<std::string> encryptValue(int count);
    int decryptValue(const std::optional<std::string>& stored, int defaultCount);
    std::optional<std::string> getEncryptConsumableItemsKey();

    int countItemsLives = 0;
    int countItemsBullets = 0;
    int countItemsMagnetEffect = 0;
    int countItemsGodModeEffect = 0;
    int countItemsChargeEffect = 0;
    int countItemsCoinsGeneratorEffect = 0;
};
