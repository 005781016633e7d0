/*
 * Switches a run's input on and off and puts the scene into its stacking order. Starting shows the
 * hero and the touch layer, attaches the frame callback and the steering, brings up the run's
 * interface and starts the spawn timers. Stopping reverses the input, the callback and the timers,
 * but leaves the pause button, controller and top bar as they stand. Both directions share one
 * static record of subscriptions, which is how a repeated start on the same clips attaches nothing
 * twice.
 */
#include <memory>
#include <vector>

#include "game/ZPGameEvents.h"
#include "game/ZPGameUI.h"
#include "game/ZPGameUIStage.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPThemeManager.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/app/Random.h"
#include "platform/events/Event.h"
#include "platform/events/TouchEvent.h"

using namespace zpui;
using platform::DisplayObject;

namespace {

// What start_controls attached, so stop_controls removes exactly that and a second start adds
// nothing.
struct RunControlListeners {
    // Weak, so that this static record keeps no old clip alive. An expired pointer locks to null,
    // which differs from a live root clip, so the next start attaches afresh.
    std::weak_ptr<DisplayObject> frameSource;
    platform::Subscription frame;
    std::weak_ptr<DisplayObject> touchLayer;
    std::vector<platform::Subscription> steering;
};

RunControlListeners& runControlListeners() {
    static RunControlListeners listeners;
    return listeners;
}

void attachFrameCallback() {
    RunControlListeners& held = runControlListeners();
    const auto root = ZPGameUtils::thisTimeline();
    if (!root || held.frameSource.lock() == root) return;
    held.frameSource = root;
    held.frame = root->addEventListener(platform::Event::ENTER_FRAME,
                                        [](platform::Event&) { ZPGameEvents::FRAME(); });
}

void detachFrameCallback() {
    RunControlListeners& held = runControlListeners();
    held.frame.cancel();
    held.frameSource.reset();
}

void attachSteering(const std::shared_ptr<DisplayObject>& layer) {
    RunControlListeners& held = runControlListeners();
    if (held.touchLayer.lock() == layer) return;
    held.touchLayer = layer;
    // A different layer has taken the old one's place: its subscriptions go before the new ones
    // come, so four are held at most.
    held.steering.clear();
    using platform::TouchEvent;
    // Sliding onto the layer counts as pressing it, and sliding off counts as lifting, so a press
    // does not outlast the finger's stay on the layer.
    for (const char* type : {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_OVER}) {
        held.steering.push_back(
            layer->addEventListener(type, [](platform::Event&) { ZPGameEvents::DOWN(); }));
    }
    for (const char* type : {TouchEvent::TOUCH_END, TouchEvent::TOUCH_OUT}) {
        held.steering.push_back(
            layer->addEventListener(type, [](platform::Event&) { ZPGameEvents::UP(); }));
    }
}

void detachSteering() {
    RunControlListeners& held = runControlListeners();
    // Without this reset the next attachSteering would find the same layer, return early and leave
    // the run without steering.
    held.touchLayer.reset();
    held.steering.clear();
}

void forEachSpawnTimer(void (*action)(platform::Timer&)) {
    ZPGameVars& vars = ZPGameVars::getInstance();
    for (const auto& timer :
         {vars.timerCreateCoin, vars.timerCreateEnemy1, vars.timerCreateEnemy2}) {
        // The timers are null until something creates them, so a missing one is passed over.
        if (timer) action(*timer);
    }
}

}  // namespace

void ZPGameUI::start_controls() {
    if (const auto hero = zpHeroPlayer()) {
        hero->setMouseEnabled(true);
        hero->setVisible(true);
    }
    if (const auto menu = zpGameMenu()) setTouchable(*menu, false);
    attachFrameCallback();
    if (const auto layer = zpStageChild("over_zp")) {
        attachSteering(layer);
        layer->setVisible(true);
        setTouchable(*layer, true);
    }
    // A deactivation during the countdown paused the run: its pause menu stays up.
    const ZPGlobal& global = ZPGlobal::getInstance();
    const auto pauseMenu = stageClip("pauseMenu");
    if (!(global.game_paused && pauseMenu && pauseMenu->visible())) {
        showPauseMenuButton(true);
        showPauseMenu(false);
    }
    showGameFingerprint(true);
    showInGameTopBarItems(true);
    forEachSpawnTimer([](platform::Timer& timer) { timer.start(); });
}

void ZPGameUI::stop_controls() {
    if (const auto hero = zpHeroPlayer()) {
        hero->setMouseEnabled(false);
        hero->setVisible(false);
    }
    if (const auto menu = zpGameMenu()) setTouchable(*menu, true);
    detachFrameCallback();
    detachSteering();
    if (const auto layer = zpStageChild("over_zp")) {
        layer->setVisible(false);
        setTouchable(*layer, false);
    }
    forEachSpawnTimer([](platform::Timer& timer) { timer.stop(); });
}

void ZPGameUI::updateZindexScene() {
    const auto root = thisTimeline();
    if (!root) return;
    const auto moveTo = [&root](const char* name, int index) {
        if (DisplayObject* child = root->getChildByName(name)) root->setChildIndex(child, index);
    };
    if (ZPThemeManager::getInstance().showClouds()) {
        moveTo("c3", 0);
        moveTo("c5", 0);
    }
    // Each move to index 0 pushes the earlier ones up, so the last one moved lies lowest:
    // background, then c5, then c3.
    moveTo("zp_fixed_bg", 0);
    for (const char* land :
         {"land_bg1_part1", "land_bg1_part2", "land_bg2_part1", "land_bg2_part2"}) {
        // Index 1 is just above the background, and each piece lifts those before it. With all of
        // them present, land_bg2_part2 ends at 1 and land_bg1_part1 at 4, with c5 and c3 above
        // them at 5 and 6.
        moveTo(land, 1);
    }
    for (const char* name : {"hero", "over_zp", "btnPauseMenu", "continueGameMenu",
                             "gameFingerprint", "external_window_border"}) {
        // Each clip goes above the previous one, so the order of the names is the order of the
        // layers and the window border ends topmost.
        bringClipToFront(zpStageChild(name));
    }
}

void ZPGameUI::generateCloudsEntropy() {
    platform::Random& random = platform::current::random();
    ZPGameVars& vars = ZPGameVars::getInstance();
    // Pointers, so that the loop writes into the shared variables themselves. The 0.1 keeps a
    // cloud drifting even on a draw of 0.
    for (double* drift : {&vars.t1, &vars.t2, &vars.t3, &vars.t4, &vars.t5}) {
        *drift = 0.1 + random.next();
    }
}
