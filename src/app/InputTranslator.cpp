/*
 * Turns SDL events into calls on the stage's touches and on the application. Each event enters
 * through handle, which picks the kind; pointer positions then pass through windowToStage before
 * they reach the stage. Two pieces of state carry over between events: mouseDown_ decides whether
 * a mouse move is a drag or a hover, and fingers_ remembers which touch point each held finger was
 * given. The window size starts at zero, so setWindowSize has to come before positions mean
 * anything. The driver's taps take the same mouse methods as real clicks.
 */
#include "app/InputTranslator.h"

#include <algorithm>

#include "app/KeyNames.h"
#include "app/TouchPoints.h"

using platform::Point;

namespace {

// Without the second test a finger would press twice, once as its own touch point and once as the
// mouse that SDL makes of it.
bool isRealLeftButton(const SDL_MouseButtonEvent& event) {
    return event.button == SDL_BUTTON_LEFT && event.which != SDL_TOUCH_MOUSEID;
}

}  // namespace

void InputTranslator::setWindowSize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
}

void InputTranslator::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            application_.quit();
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (isRealLeftButton(event.button))
                mouseDown(windowToStage(event.button.x, event.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (isRealLeftButton(event.button))
                mouseUp(windowToStage(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                mouseMove(windowToStage(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL counts a turn away from the user as positive; the stage counts it the other way.
            double turned = event.wheel.preciseY;
            // A flipped wheel reports its turn with the opposite sign, so it is undone first. A
            // preciseY of 1 reaches the stage as -1 normally and as 1 when flipped.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) turned = -turned;
            wheel(windowToStage(event.wheel.mouseX, event.wheel.mouseY), -turned);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger);
            break;
        case SDL_KEYDOWN:
            // A held key makes SDL send further key-downs marked as repeats; dropping them gives
            // the application one keyDown for each press.
            if (!event.key.repeat && !isFullscreenToggle(event)) {
                application_.keyDown(keyName(event.key.keysym.sym));
            }
            break;
        case SDL_KEYUP:
            application_.keyUp(keyName(event.key.keysym.sym));
            break;
        default:
            break;
    }
}

bool InputTranslator::isFullscreenToggle(const SDL_Event& event) {
    // The type is tested first because the key fields of the event union hold a key only for key
    // events; so any event may be passed in.
    if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    return key == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT));
}

void InputTranslator::handleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
        // Each of these three ways of losing the window deactivates the application, but only
        // regained focus activates it again.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            application_.setActive(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            application_.setActive(true);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            mouseLeft();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            setWindowSize(event.data1, event.data2);
            break;
        default:
            break;
    }
}

void InputTranslator::handleFinger(const SDL_TouchFingerEvent& event) {
    // Finger positions are fractions of the window.
    Point at = windowToStage(double(event.x) * windowWidth_, double(event.y) * windowHeight_);
    auto& touches = stage_.touches();
    const auto key = std::make_pair(event.touchId, event.fingerId);
    auto known = fingers_.find(key);
    if (event.type == SDL_FINGERDOWN) {
        // Both values are worked out before the finger enters the map; once it is in, empty()
        // would be false and no finger could be primary. If the first finger lifts while a second
        // is held, the next one down is not primary either.
        Finger finger{freeFingerPoint(), fingers_.empty()};
        fingers_[key] = finger;
        touches.touchBegin(finger.point, at, finger.primary);
        return;
    }
    // A move or release of a finger whose press was not seen has no touch point to go to.
    if (known == fingers_.end()) return;
    // A copy, because the erase below invalidates the iterator while the point and the primary
    // flag are still needed.
    const Finger finger = known->second;
    if (event.type == SDL_FINGERMOTION) {
        touches.touchMove(finger.point, at, finger.primary);
        return;
    }
    fingers_.erase(known);
    touches.touchEnd(finger.point, at, finger.primary);
    // A lifted finger cannot hover as a mouse does, so its point leaves right after the touch
    // ends.
    touches.leave(finger.point);
}

// Gives the lowest number that no held finger has. With 1, 2 and 3 held and 2 lifted, the next
// finger gets 2. The loop ends because the map is finite.
int InputTranslator::freeFingerPoint() const {
    for (int point = kFirstFingerTouchPoint;; ++point) {
        if (std::none_of(fingers_.begin(), fingers_.end(),
                         [point](const auto& held) { return held.second.point == point; })) {
            return point;
        }
    }
}

void InputTranslator::mouseDown(Point at) {
    mouseDown_ = true;
    stage_.touches().touchBegin(kMouseTouchPoint, at, true);
}

void InputTranslator::mouseUp(Point at) {
    mouseDown_ = false;
    stage_.touches().touchEnd(kMouseTouchPoint, at, true);
}

void InputTranslator::mouseMove(Point at) {
    auto& touches = stage_.touches();
    mouseDown_ ? touches.touchMove(kMouseTouchPoint, at, true)
               : touches.hover(kMouseTouchPoint, at);
}

void InputTranslator::mouseLeft() {
    if (!mouseDown_) stage_.touches().leave(kMouseTouchPoint);
}

// The order matters: mouseUp clears mouseDown_, and mouseLeft does nothing while it is set.
void InputTranslator::mouseTap(Point at) {
    mouseDown(at);
    mouseUp(at);
    mouseLeft();
}

void InputTranslator::wheel(Point at, double notches) {
    stage_.touches().wheel(at, notches);
}

Point InputTranslator::windowToStage(double windowX, double windowY) const {
    // The fit is computed anew for each point, so a changed stage or window size counts from the
    // next event on.
    return platform::ShowAllViewport::fit(stage_.width(), stage_.height(), windowWidth_,
                                          windowHeight_)
        .windowToStage({windowX, windowY});
}
