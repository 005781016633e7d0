#include "game/ZPHomePageManager.h"

#include <string>

#include "common/MyUtil.h"
#include "game/GameSession.h"
#include "game/ZPGameUI.h"
#include "game/ZPGlobal.h"
#include "game/ZPTreasureGiftManager.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/app/Log.h"
#include "platform/display/TextField.h"
#include "platform/events/TouchEvent.h"
#include "platform/sound/SoundSystem.h"
#include "platform/time/TimerManager.h"
#include "platform/tween/TweenOptions.h"
#include "platform/tween/Tweener.h"

namespace {

constexpr int kTitleLetterCount = 8;
constexpr double kCatSlideSeconds = 1.8;
constexpr double kLetterSpinSeconds = 0.5;
constexpr double kLetterOvershoot = 2;
constexpr double kChestWatchMs = 1000;
constexpr int kChestReadyPage = 1;
constexpr int kChestWaitingPage = 2;

std::unique_ptr<ZPHomePageManager>& theManager() {
    return GameSession::current().homePage;
}

// The cat slides in from the bottom left.
void slideCatIn(platform::Tweener& tweens, const std::shared_ptr<platform::DisplayObject>& cat) {
    using platform::TweenProperty;
    platform::TweenOptions slide;
    slide.ease = platform::Ease::QuadOut;
    tweens.to(cat, kCatSlideSeconds, {{TweenProperty::X, -20}, {TweenProperty::Y, 250}}, slide);
}

// Each letter spins and grows into place, one after the other.
void spinTitleLettersIn(platform::Tweener& tweens, const platform::Clip& menu) {
    using platform::TweenProperty;
    for (int i = 1; i <= kTitleLetterCount; ++i) {
        platform::DisplayObject* letter =
            menu.getChildByName("home_title_letter_" + std::to_string(i));
        if (!letter) continue;
        letter->setAlpha(0);
        letter->setScale(0);
        letter->setRotation(-180);
        platform::TweenOptions spin;
        spin.delaySeconds = 0.1 * i + 0.1;
        spin.ease = platform::EaseSpec(platform::Ease::BackOut, kLetterOvershoot);
        tweens.to(letter->shared_from_this(), kLetterSpinSeconds,
                  {{TweenProperty::Alpha, 1},
                   {TweenProperty::ScaleX, 1},
                   {TweenProperty::ScaleY, 1},
                   {TweenProperty::Rotation, 0}},
                  spin);
    }
}

// The chest exists only while the menu shows the home page.
platform::Clip* homeChest(const platform::Clip* menu) {
    return menu ? menu->child<platform::Clip>("homePageTreasureChest") : nullptr;
}

// The waiting look, with the time left as hh:mm:ss (fractions of a second cut off).
void showTimeLeft(platform::Clip& chest, double secondsLeft) {
    chest.gotoAndStop(kChestWaitingPage);
    if (auto* label = chest.child<platform::TextField>("lblTime")) {
        label->setText(MyUtil::getFormattedTime(secondsLeft));
    }
}

// The gift when it is due, else the waiting look with the time left. (A chest showing the gift
// is also turned to waiting when the clock was set back behind the last gift.)
void showChestState(platform::Clip& chest) {
    const double secondsLeft = ZPTreasureGiftManager::getTimeToNextTreasureGift();
    if (secondsLeft < 0) {
        chest.gotoAndStop(kChestReadyPage);
    } else {
        showTimeLeft(chest, secondsLeft);
    }
}

}  // namespace

ZPHomePageManager::ZPHomePageManager() {
    platform::log("ZPHomePageManager -> started");
}

ZPHomePageManager& ZPHomePageManager::getInstance() {
    auto& manager = theManager();
    if (!manager) manager.reset(new ZPHomePageManager());
    return *manager;
}

// The chest's watch and its tap go with the manager.
ZPHomePageManager::~ZPHomePageManager() {
    resetAll();
}

void ZPHomePageManager::resetAll() {
    if (treasureChestTimer) {
        treasureChestTimer->stop();
        treasureChestTimer->onTick(nullptr);
        treasureChestTimer.reset();
    }
    chestTapListener.cancel();
}

void ZPHomePageManager::refreshPage() {
    resetAll();
    startHomepage();
}

void ZPHomePageManager::startHomepage() {
    const auto menu = zpGameMenu();
    if (platform::DisplayObject* cat = menu ? menu->getChildByName("zp_cat_home") : nullptr) {
        cat->setPosition(-400, 600);
        platform::current::tweens().killAll();
        // That may have cut a sound fade half way: the volume must match the player's choice.
        platform::current::sound().setGlobalVolume(
            ZPGlobal::getInstance().isApplicationSoundEnabled() ? 1 : 0);
        slideCatIn(platform::current::tweens(), cat->shared_from_this());
        spinTitleLettersIn(platform::current::tweens(), *menu);
    }

    if (!treasureChestTimer) {
        treasureChestTimer = platform::current::timers().create(kChestWatchMs);
        // Through the singleton, so a tick never outlives the manager it calls.
        treasureChestTimer->onTick([] { getInstance().checkTreasureChestTimer(); });
        treasureChestTimer->start();
    }

    platform::Clip* chest = homeChest(menu.get());
    if (!chest || chest->hasEventListener(platform::TouchEvent::TOUCH_TAP)) return;
    showChestState(*chest);
    chestTapListener =
        chest->addEventListener(platform::TouchEvent::TOUCH_TAP,
                                [](platform::Event&) { getInstance().onTreasureChestClick(); });
}

void ZPHomePageManager::onTreasureChestClick() {
    if (!ZPTreasureGiftManager::isTreasureGiftAvailable()) {
        platform::log("Gift is not yet available.");
        return;
    }
    ZPGameUI::showTreasureChestGiftPopup(true, true, [](bool opened) {
        if (!opened) return;
        ZPTreasureGiftManager::updateLastReceivedTreasureGiftTime();
        if (platform::Clip* chest = homeChest(zpGameMenu().get())) {
            showTimeLeft(*chest, ZPTreasureGiftManager::getTimeToNextTreasureGift());
        }
        ZPTreasureGiftManager::runGiftSelection();
    });
}

void ZPHomePageManager::checkTreasureChestTimer() {
    const auto menu = zpGameMenu();
    platform::Clip* chest = homeChest(menu.get());
    if (!chest || !menu->visible() || menu->currentPage() != ZPGlobal::ZP_FRAME_HOME_PAGE) return;
    showChestState(*chest);
}
