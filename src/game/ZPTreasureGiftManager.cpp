/*
 * Times a recurring gift and runs the shuffle that decides what it grants. The time of the last
 * gift is held in the session's state after the first read and enciphered in the store; recording
 * a gift updates both. runGiftSelection prepares the popup and starts a timer, each tick turns the
 * item strip by one page, and once the duration has passed finishShuffle stops the timer, draws an
 * amount and adds it to the player's items. The shuffle neither checks that a gift is due nor
 * records its time; both are left to the caller.
 */
#include "game/ZPTreasureGiftManager.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <system_error>

#include "common/MyUtil.h"
#include "game/GameSession.h"
#include "game/ZPConsumableItemsManager.h"
#include "game/ZPGameUI.h"
#include "game/ZPGlobal.h"
#include "game/ZPSettings.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/app/Log.h"
#include "platform/codec/NumberText.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "platform/time/TimerManager.h"

using nlohmann::json;

namespace {

constexpr const char* kGiftObjectKey = "zp_lst_tcgi";
constexpr const char* kLastGiftTimeEntry = "lst_tm";
// A new entry lies this far back, so the first gift is due at once.
constexpr double kNewEntryBackDateSeconds = 7200;

// The shuffle: a tick of 20 + (20 to 70) ms; it ends after 2000 ms + the tick + 200 to 1000 ms.
constexpr int kTickBaseMs = 20;
constexpr int kTickDrawMinMs = 20;
constexpr int kTickDrawMaxMs = 70;
constexpr double kDurationBaseMs = 2000;
constexpr int kDurationDrawMinMs = 200;
constexpr int kDurationDrawMaxMs = 1000;
constexpr int kLabelCycleTop = 9;
// A landing on the lives page keeps the lives only when a draw of 0 to 1000 reaches this.
constexpr int kLivesKeptFromDraw = 990;

constexpr double kOpeningVolume = 0.15;
constexpr double kWonVolume = 0.4;
constexpr double kSoundStartMs = 120;

using GiftState = ZPTreasureGiftManager::State;

GiftState& state() {
    return GameSession::current().gift;
}

platform::Store& store() {
    return *ZPGlobal::getInstance().sharedGameObj;
}

double now() {
    return MyUtil::getTimestamp();
}

// Used for the length of the shuffle; the gift times use now() instead, since they must keep their
// meaning from one run to the next.
double steadyNowMs() {
    return platform::current::clock().nowMs();
}

std::shared_ptr<platform::Clip> giftPopup() {
    return ZPGameUtils::zpStageChild<platform::Clip>("treasureChestGiftPopup");
}

std::shared_ptr<platform::Clip> itemStrip() {
    const auto popup = giftPopup();
    auto* strip = popup ? popup->child<platform::Clip>("itemsSet") : nullptr;
    // The popup hands out a plain pointer. Turning it into an owning one lets the callbacks in
    // celebrate hold on to the strip.
    return strip ? std::static_pointer_cast<platform::Clip>(strip->shared_from_this()) : nullptr;
}

std::shared_ptr<platform::TextField> countLabel() {
    const auto popup = giftPopup();
    auto* label = popup ? popup->child<platform::TextField>("lblCntItems") : nullptr;
    return label ? std::static_pointer_cast<platform::TextField>(label->shared_from_this())
                 : nullptr;
}

// The whole text as a finite number, or none.
std::optional<double> parseRealNumber(const std::string& text) {
    double value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = platform::readNumber(text.data(), last, value);
    // Text with something left after the number, such as "36x", is refused. So are infinity and
    // NaN, which would make the later comparisons of times meaningless.
    if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The pop of the won item: the strip about its own origin, then the count about its centre.
void celebrate(const std::shared_ptr<platform::Clip>& strip,
               const std::shared_ptr<platform::TextField>& label) {
    const platform::Point stripOrigin{strip->x(), strip->y()};
    const platform::EaseSpec bounce(platform::Ease::BounceOut);
    // Each step is started by the callback of the one before: the strip grows to 1.4 and returns
    // to 1, then the label grows to 2 and returns to 1. The lambdas capture by value, so their
    // shared pointers keep both objects alive while a callback is pending.
    MyUtil::scaleAnimatedFromCenter(strip, 0.15, 1.4, 1.4, std::nullopt, stripOrigin, [=] {
        MyUtil::scaleAnimatedFromCenter(strip, 0.2, 1, 1, bounce, stripOrigin, [=] {
            if (!label) return;
            MyUtil::scaleAnimatedFromCenter(label, 0.1, 2, 2, std::nullopt, std::nullopt, [=] {
                MyUtil::scaleAnimatedFromCenter(label, 0.2, 1, 1, bounce);
            });
        });
    });
}

}  // namespace

double ZPTreasureGiftManager::getTimeToNextTreasureGift(bool readFromDisk) {
    GiftState& s = state();
    const double current = now();
    if (!s.lastGiftTime || readFromDisk) {
        const json& gift = getTreasureChestObjectInfo();
        // An unreadable entry counts as a gift received just now, so it cannot be used to get one
        // early. Rounding down keeps the default from lying in the future: at 10000.7 it becomes
        // 10000 and the wait is 3599.3 seconds.
        s.lastGiftTime = decryptLastGiftTime(gift.at(kLastGiftTimeEntry), std::floor(current));
    }
    if (*s.lastGiftTime > current) {
        // The device's clock was set back: the gift waits one interval from now, not longer.
        platform::log("Treasure gift: the last gift time lies in the future, taken as now.");
        // This also updates the state that s refers to, so the result below becomes the full 3600
        // seconds.
        storeLastGiftTime(current);
    }
    // With a last gift at 10000, the time 12000 gives 1600 seconds to wait, and 13700 gives -100,
    // meaning the gift is due.
    return *s.lastGiftTime + TREASURE_GIFT_INTERVAL_SECONDS - current;
}

bool ZPTreasureGiftManager::isTreasureGiftAvailable() {
    // At exactly zero the gift is not available yet.
    return getTimeToNextTreasureGift() < 0;
}

void ZPTreasureGiftManager::updateLastReceivedTreasureGiftTime() {
    storeLastGiftTime(now());
}

void ZPTreasureGiftManager::runGiftSelection() {
    GiftState& s = state();
    // The timer pointer doubles as the busy flag; finishShuffle clears it.
    if (s.shuffleTimer) {
        platform::log("Treasure gift shuffling is busy...");
        return;
    }
    const auto strip = itemStrip();
    const auto label = countLabel();
    // Leaves before any state is set, so a later call can still start a shuffle.
    if (!strip || !label) return;
    ZPGlobal::getInstance().playSound(std::string("chest_opening"), kOpeningVolume, kSoundStartMs);
    label->setText("1");

    const int draw = MyUtil::getRandom(1000, 1000 * strip->totalPages());
    // The draw is in thousandths of a page and is rounded to the nearest one: 2499 gives page 2
    // and 2500 gives page 3. This is just the starting page; the ticks move on from it.
    strip->gotoAndStop(static_cast<int>(std::floor(draw / 1000.0 + 0.5)));

    s.tickIntervalMs = kTickBaseMs + MyUtil::getRandom(kTickDrawMinMs, kTickDrawMaxMs);
    // A tick draw of 50 and a duration draw of 600 give a tick every 70 ms and a duration of 2000
    // + 70 + 600 = 2670 ms.
    s.durationMs = kDurationBaseMs + s.tickIntervalMs +
                   MyUtil::getRandom(kDurationDrawMinMs, kDurationDrawMaxMs);
    s.startedAtMs = steadyNowMs();
    // Kept in the state so that finishShuffle, reached from a tick, can find the timer and stop
    // it.
    s.shuffleTimer = platform::current::timers().create(s.tickIntervalMs);
    s.shuffleTimer->onTick(onShuffleTick);
    s.shuffleTimer->start();
}

void ZPTreasureGiftManager::onShuffleTick() {
    const auto strip = itemStrip();
    const auto label = countLabel();
    if (!strip || !label) return;
    // Steps to the next page and wraps round: of six pages, page 2 leads to 3 and page 6 leads
    // back to 1.
    strip->gotoAndStop(strip->currentPage() % strip->totalPages() + 1);
    // The label itself carries the running count, which is why runGiftSelection sets it to "1"
    // first. It runs from 1 to 9 and starts again; it is for show and has no bearing on the amount
    // won.
    const int shown = MyUtil::parseLeadingInteger(label->text());
    label->setText(std::to_string(shown == kLabelCycleTop ? 1 : shown + 1));
    const GiftState& s = state();
    // Tested after the page has turned, so the page the player now sees is the one that counts.
    if (steadyNowMs() - s.startedAtMs > s.durationMs) finishShuffle();
}

void ZPTreasureGiftManager::finishShuffle() {
    GiftState& s = state();
    s.shuffleTimer->stop();
    // Dropping the timer is what allows the next runGiftSelection to start.
    s.shuffleTimer.reset();
    ZPGlobal::getInstance().playSound(std::string("got_treasure"), kWonVolume, kSoundStartMs);

    // Not checked for null, because onShuffleTick has found both just before calling. A new caller
    // would have to make the same check.
    const auto strip = itemStrip();
    const auto label = countLabel();
    int page = strip->currentPage();
    // The draw is made just on the lives page, and about one landing in a hundred keeps it.
    // Otherwise the strip is moved to the magnets too, so that the popup shows what is really
    // granted.
    if (page == IX_ITEM_LIVES && MyUtil::getRandom(0, 1000) < kLivesKeptFromDraw) {
        page = IX_ITEM_MAGNETS;
        strip->gotoAndStop(page);
    }
    platform::log("Current won item index: " + std::to_string(page));
    // Doubling makes the amounts even: 2 or 4 for most kinds, 2, 4 or 6 for bullets, and 2 for
    // lives.
    const int amount = getRandomAmountOfItemsByIndex(page) * 2;
    label->setText(std::to_string(amount));
    // The items are granted before the animation starts, so they do not depend on its running to
    // the end.
    increaseAmountOfItemsByIndex(page, amount, true);
    celebrate(strip, label);
}

int ZPTreasureGiftManager::getRandomAmountOfItemsByIndex(int page) {
    static constexpr std::array<int, 6> kMostPerDraw{
        MAX_ACHIEVABLE_MAGNETS,          MAX_ACHIEVABLE_CHARGES, MAX_ACHIEVABLE_GODMODES,
        MAX_ACHIEVABLE_COINS_GENERATORS, MAX_ACHIEVABLE_BULLETS, MAX_ACHIEVABLE_LIVES};
    // Guards the array index below, which is the page less one.
    if (page < IX_ITEM_MAGNETS || page > IX_ITEM_LIVES) return 0;
    const int most = kMostPerDraw[static_cast<std::size_t>(page - 1)];
    // Rounding a draw in thousandths favours the middle: with a most of 3, 1000 to 1499 gives 1,
    // 1500 to 2499 gives 2 and 2500 to 3000 gives 3. With a most of 1 the result is 1.
    return static_cast<int>(std::floor(MyUtil::getRandom(1000, most * 1000) / 1000.0 + 0.5));
}

bool ZPTreasureGiftManager::increaseAmountOfItemsByIndex(int page, int amount,
                                                         bool updateDisplayedItemCounters) {
    ZPConsumableItemsManager& items = ZPConsumableItemsManager::getInstance();
    int newCount = 0;
    switch (page) {
        case IX_ITEM_MAGNETS:
            newCount = items.increaseCountItemsMagnets(amount);
            break;
        case IX_ITEM_CHARGES:
            newCount = items.increaseCountItemsCharge(amount);
            break;
        case IX_ITEM_GODMODES:
            newCount = items.increaseCountItemsGodmode(amount);
            break;
        case IX_ITEM_COINS_GENERATORS:
            newCount = items.increaseCountItemsCoinsGenerator(amount);
            break;
        case IX_ITEM_BULLETS:
            newCount = items.increaseCountItemsBullets(amount);
            break;
        case IX_ITEM_LIVES:
            newCount = items.increaseCountItemsLives(amount);
            break;
        default:
            break;
    }
    // A negative count is taken as a failed store, and the displayed counters are then left alone.
    if (updateDisplayedItemCounters && newCount >= 0) ZPGameUI::updateAllCountItems(false);
    platform::log("Treausre chest gift raise +" + std::to_string(amount) + " items with " +
                  (newCount > 0 ? "SUCCESS. New amount is " + std::to_string(newCount) +
                                      " items for this gift"
                                : std::string("ERROR")));
    return newCount >= 0;
}

json& ZPTreasureGiftManager::getTreasureChestObjectInfo() {
    json& data = store().data();
    // Indexing adds a null member when the key is missing, which the next line turns into an
    // object. The reference points into the store's own data, so what callers write through it is
    // stored by the next flush.
    json& gift = data[kGiftObjectKey];
    if (!gift.is_object()) gift = json::object();
    if (!gift.contains(kLastGiftTimeEntry)) {
        // Two hours back against an interval of one hour makes the gift overdue by an hour. A null
        // entry, written when there is no key, counts as present and is not back-dated again.
        const auto backDated = encryptLastGiftTime(now() - kNewEntryBackDateSeconds);
        gift[kLastGiftTimeEntry] = backDated ? json(*backDated) : json(nullptr);
        store().flush();
    }
    return gift;
}

std::optional<std::string> ZPTreasureGiftManager::encryptLastGiftTime(double time) {
    return ZPGlobal::encryptString(platform::numberText(time), getEncryptionTreasureGiftKey(),
                                   true);
}

double ZPTreasureGiftManager::decryptLastGiftTime(const json& stored, double defaultTime) {
    // Covers the null entry that is written when there is no key.
    if (!stored.is_string()) return defaultTime;
    const auto plain =
        ZPGlobal::decryptString(stored.get<std::string>(), getEncryptionTreasureGiftKey(), true);
    if (!plain) return defaultTime;
    // Text that is not a number (read under another key) counts as unreadable too.
    return parseRealNumber(*plain).value_or(defaultTime);
}

std::optional<std::string> ZPTreasureGiftManager::getEncryptionTreasureGiftKey() {
    const auto id = ZPGlobal::getInstance().getLocalParseInstallationId();
    if (!id) return std::nullopt;
    const std::string& affix = ZPSettings::current().treasureGiftKeyAffix;
    return affix + *id + affix;
}

void ZPTreasureGiftManager::storeLastGiftTime(double time) {
    json& gift = getTreasureChestObjectInfo();
    // Set whether or not the time can be enciphered, so the wait still holds for the rest of this
    // run.
    state().lastGiftTime = time;
    const auto stored = encryptLastGiftTime(time);
    // Without an installation id there is no key: the entry holds null and reads as now.
    gift[kLastGiftTimeEntry] = stored ? json(*stored) : json(nullptr);
    store().flush();
}
