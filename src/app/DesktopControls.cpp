#include "app/DesktopControls.h"

#include "app/DisplayPath.h"
#include "app/GamepadKeys.h"
#include "app/TouchPoints.h"
#include "game/ZPGameEvents.h"
#include "platform/events/KeyboardEvent.h"

namespace {

bool isClimbKey(const std::string& key) {
    return key == "space" || key == "up" || key == pad_keys::kHold;
}

// The controller finger a key taps (1 to 5, or a controller's finger keys), or -1.
int fingerOf(const std::string& key) {
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '5') return key[0] - '1';
    for (int finger = 0; finger < 5; ++finger) {
        if (key == pad_keys::finger(finger)) return finger;
    }
    return -1;
}

// Visible all the way up and willing to take touches, as the touch router requires.
bool takesTouches(const platform::DisplayObject& object) {
    if (!isShownOnStage(object) || !object.mouseEnabled()) return false;
    for (auto* parent = object.parent(); parent; parent = parent->parent()) {
        if (!parent->mouseChildren()) return false;
    }
    return true;
}

const platform::KeyboardEvent* asKey(const platform::Event& event) {
    return dynamic_cast<const platform::KeyboardEvent*>(&event);
}

}  // namespace

DesktopControls::DesktopControls(platform::Runtime& runtime) : runtime_(runtime) {
    auto& app = runtime_.application();
    keyDownListener_ =
        app.addEventListener(platform::KeyboardEvent::KEY_DOWN, [this](platform::Event& e) {
            if (const auto* key = asKey(e)) onKeyDown(key->key());
        });
    keyUpListener_ =
        app.addEventListener(platform::KeyboardEvent::KEY_UP, [this](platform::Event& e) {
            if (const auto* key = asKey(e)) onKeyUp(key->key());
        });
}

void DesktopControls::onKeyDown(const std::string& key) {
    if (isClimbKey(key)) {
        ++climbKeysHeld_;
        // Like a finger landing on the touch layer: only while the layer takes touches.
        auto* layer = runtime_.stage().root()->getChildByName("over_zp");
        if (layer && takesTouches(*layer)) ZPGameEvents::DOWN();
        return;
    }
    if (const int finger = fingerOf(key); finger >= 0) {
        tapAt("gameFingerprint.finger" + std::to_string(finger));
        return;
    }
    if (key == "p" || key == "escape" || key == pad_keys::kPause) {
        if (!tapAt("btnPauseMenu")) tapAt("pauseMenu.btnPauseMenuResumeGame");
        return;
    }
    // Each page, and the offer to continue after a death, shows at most one of each kind.
    if (key == pad_keys::kPlay) {
        for (const char* play : {"mess_zp.btn_home_start", "mess_zp.btn_play_again",
                                 "continueGameMenu.btnContinueUsingLife"}) {
            if (tapAt(play)) return;
        }
        return;
    }
    if (key == pad_keys::kBack) {
        for (const char* back :
             {"mess_zp.btn_square_go_home", "mess_zp.btn_back_from_settings_page",
              "mess_zp.btn_close_how_to_play", "continueGameMenu.btnCloseGameSession"}) {
            if (tapAt(back)) return;
        }
        return;
    }
    // Like the game going to the background: a run pauses.
    if (key == pad_keys::kUnplugged) ZPGameEvents::onApplicationStateDeactivated();
}

void DesktopControls::onKeyUp(const std::string& key) {
    if (!isClimbKey(key) || climbKeysHeld_ == 0) return;
    // With both climb keys held, the finger lifts only when the last one goes up.
    if (--climbKeysHeld_ == 0) ZPGameEvents::UP();
}

bool DesktopControls::tapAt(const std::string& path) {
    auto* target = resolveDisplayPath(*runtime_.stage().root(), path);
    if (!target || !takesTouches(*target)) return false;
    const platform::Rect r = target->getBounds(nullptr);
    const platform::Point at{r.x + r.width / 2, r.y + r.height / 2};
    auto& touches = runtime_.stage().touches();
    touches.touchBegin(kKeyboardTouchPoint, at, true);
    touches.touchEnd(kKeyboardTouchPoint, at, true);
    touches.leave(kKeyboardTouchPoint);
    return true;
}
