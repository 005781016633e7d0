#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/ZPGameUtils.h"
#include "game/ZPTreasureGiftState.h"

// The free gift the home page hands out once an hour: the time of the last gift, kept
// enciphered in the store under the gift's installation-bound key, and the shuffle in the gift
// popup that picks one kind of item and grants two to six of it.
class ZPTreasureGiftManager : public ZPGameUtils {
public:
    // From one gift to the next, in seconds.
    static constexpr double TREASURE_GIFT_INTERVAL_SECONDS = 3600;

    // The pages of the popup's item strip, one item kind each.
    static constexpr int IX_ITEM_MAGNETS = 1;
    static constexpr int IX_ITEM_CHARGES = 2;
    static constexpr int IX_ITEM_GODMODES = 3;
    static constexpr int IX_ITEM_COINS_GENERATORS = 4;
    static constexpr int IX_ITEM_BULLETS = 5;
    static constexpr int IX_ITEM_LIVES = 6;

    // The most one draw gives of each kind; the grant is twice the draw.
    static constexpr int MAX_ACHIEVABLE_MAGNETS = 2;
    static constexpr int MAX_ACHIEVABLE_CHARGES = 2;
    static constexpr int MAX_ACHIEVABLE_GODMODES = 2;
    static constexpr int MAX_ACHIEVABLE_COINS_GENERATORS = 2;
    static constexpr int MAX_ACHIEVABLE_BULLETS = 3;
    static constexpr int MAX_ACHIEVABLE_LIVES = 1;

    // Seconds until the next gift is due, negative once it is. The stored time is read once
    // per application run (or when asked); a time that lies in the future is taken as now.
    static double getTimeToNextTreasureGift(bool readFromDisk = false);
    static bool isTreasureGiftAvailable();
    // Records now as the time of the last gift.
    static void updateLastReceivedTreasureGiftTime();
    // Shuffles the popup's item strip for two to three seconds, then grants the items of the
    // page it stops on. Refused, with a log line, while a shuffle runs.
    static void runGiftSelection();

    // What the running shuffle and the remembered gift time are, kept by the game session.
    using State = ZPTreasureGiftState;

private:
    // The draw for a page, 1 up to its most per draw; 0 for a page of no kind.
    static int getRandomAmountOfItemsByIndex(int page);
    // Raises the page's count by the amount; true when the new count could be stored.
    static bool increaseAmountOfItemsByIndex(int page, int amount,
                                             bool updateDisplayedItemCounters);
    // The store's gift object, created or completed back-dated so the first gift is due.
    static nlohmann::json& getTreasureChestObjectInfo();
    static std::optional<std::string> encryptLastGiftTime(double time);
    static double decryptLastGiftTime(const nlohmann::json& stored, double defaultTime);
    static std::optional<std::string> getEncryptionTreasureGiftKey();

    // Keeps the time in memory and stores it, protected, with a flush.
    static void storeLastGiftTime(double time);
    static void onShuffleTick();
    static void finishShuffle();
};
