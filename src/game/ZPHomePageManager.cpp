#include "game/ZPHomePageManager.h"

#include <string>

#include "game/ZPGlobal.h"
#include "platform/app/Log.h"
#include "platform/app/Runtime.h"
#include "platform/tween/TweenOptions.h"

namespace {

constexpr int kTitleLetterCount = 8;
constexpr double kCatSlideSeconds = 1.8;
constexpr double kLetterSpinSeconds = 0.5;
constexpr double kLetterOvershoot = 2;

std::unique_ptr<ZPHomePageManager>& theManager() {
    static std::unique_ptr<ZPHomePageManager> manager;
    return manager;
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

}  // namespace

ZPHomePageManager::ZPHomePageManager() {
    platform::log("ZPHomePageManager -> started");
}

ZPHomePageManager& ZPHomePageManager::getInstance() {
    auto& manager = theManager();
    if (!manager) manager.reset(new ZPHomePageManager());
    return *manager;
}

void ZPHomePageManager::resetForTests() {
    if (theManager()) theManager()->resetAll();
    theManager().reset();
}

void ZPHomePageManager::resetAll() {
    if (!treasureChestTimer) return;
    treasureChestTimer->stop();
    treasureChestTimer->onTick(nullptr);
    treasureChestTimer.reset();
}

void ZPHomePageManager::refreshPage() {
    resetAll();
    startHomepage();
}

void ZPHomePageManager::startHomepage() {
    const auto menu = zpGameMenu();
    platform::DisplayObject* cat = menu ? menu->getChildByName("zp_cat_home") : nullptr;
    if (!cat) return;
    cat->setPosition(-400, 600);
    platform::Runtime& runtime = platform::Runtime::current();
    runtime.tweens().killAll();
    // That may have cut a sound fade half way: the volume must match the player's choice.
    runtime.sound().setGlobalVolume(ZPGlobal::getInstance().isApplicationSoundEnabled() ? 1 : 0);
    slideCatIn(runtime.tweens(), cat->shared_from_this());
    spinTitleLettersIn(runtime.tweens(), *menu);
}
