/*
 * Feeds hand-made SDL events to an InputTranslator and compares what the stage and the application
 * hear with expected lines of text. The small builder functions make the events, and WindowInput
 * joins a stage, an application and a translator with listeners that write one shared log. Two
 * tables cover where window points land and what whole event sequences turn into; single tests
 * cover the fullscreen keys, the choice of the primary finger, long holds and quitting. Events
 * must be fed in the order a player would cause them, since hover, held touches and activation
 * carry over from one event to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/InputTranslator.h"
#include "app/TouchPoints.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/events/WheelEvent.h"

using namespace platform;

namespace {

// The stage of the tests: a playfield the size of the stage and, on top of it, a controller.
constexpr int kStageWidth = 400;
// The stage is twice as wide as high. A window of any other proportion gets bars on two sides,
// which the landing cases rely on.
constexpr int kStageHeight = 200;

// Makes a named area that can be hit. The art starts at (0, 0) and the node is moved to r.x, r.y,
// so r is in the parent's coordinates and the offset is not applied twice. The name goes on the
// container because the expected lines name the container as the target, not the Shape inside it.
std::shared_ptr<DisplayObjectContainer> area(const std::string& name, Rect r) {
    auto node = std::make_shared<DisplayObjectContainer>();
    node->setName(name);
    auto art = std::make_shared<DrawnArt>();
    art->rect({0, 0, r.width, r.height}, 0xff00ff00);
    node->addChild(std::make_shared<Shape>(art));
    node->setPosition(r.x, r.y);
    return node;
}

// SDL_Event is a union, so the whole of it is cleared before the type is set. Fields that a
// builder leaves alone are then zero and not leftovers from the stack.
SDL_Event blank(Uint32 type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

// The real mouse; SDL marks the mouse events it makes up from touches with SDL_TOUCH_MOUSEID.
SDL_Event button(Uint32 type, int x, int y, Uint32 which = 0, Uint8 pressed = SDL_BUTTON_LEFT) {
    // Positions are window pixels, not stage points; the translator has to convert them.
    SDL_Event e = blank(type);
    e.button.which = which;
    e.button.button = pressed;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event press(int x, int y, Uint32 which = 0) {
    return button(SDL_MOUSEBUTTONDOWN, x, y, which);
}
SDL_Event release(int x, int y, Uint32 which = 0) {
    return button(SDL_MOUSEBUTTONUP, x, y, which);
}
SDL_Event motion(int x, int y, Uint32 which = 0) {
    // A motion event tells nothing here about held buttons, so whether it hovers or drags follows
    // from the presses and releases fed before it.
    SDL_Event e = blank(SDL_MOUSEMOTION);
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event wheel(float awayFromUser, int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL,
                Uint32 which = 0) {
    SDL_Event e = blank(SDL_MOUSEWHEEL);
    e.wheel.which = which;
    // The exact turn goes into preciseY and the whole notches into y. A turn of 0.5 leaves y at 0,
    // so the expected -0.5 can only come from preciseY.
    e.wheel.preciseY = awayFromUser;
    e.wheel.y = int(awayFromUser);
    e.wheel.direction = direction;
    // A wheel event brings its own pointer position, so the wheel cases need no motion first.
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}
// Finger positions are fractions of the window.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    // In a 400 by 200 window (0.25, 0.25) is the pixel (100, 50) on the playfield, and (0.8, 0.75)
    // is (320, 150) on the controller.
    SDL_Event e = blank(type);
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event fingerDown(SDL_FingerID id, float x, float y) {
    return finger(SDL_FINGERDOWN, id, x, y);
}
SDL_Event fingerMove(SDL_FingerID id, float x, float y) {
    return finger(SDL_FINGERMOTION, id, x, y);
}
SDL_Event fingerUp(SDL_FingerID id, float x, float y) {
    return finger(SDL_FINGERUP, id, x, y);
}
// data1 and data2 are the new width and height for a size change; for the other window events used
// here they stay 0.
SDL_Event windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e = blank(SDL_WINDOWEVENT);
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}
// A held key sends further key-down events with repeat set, and mod holds the modifier keys that
// are down with it.
SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e = blank(type);
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Rounds to the nearest whole point, which hides float noise: 0.8f of 400 is slightly more than
// 320 and still prints as 320. Points in the left or top bar keep their minus sign, as in
// "-25,100".
std::string at(double x, double y) {
    return std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
}

// A translator over a fresh stage, and what the stage and the application were told, one line
// an event: "touchBegin 1* playfield 100,50" (touch point, * when primary, target, stage point).
class WindowInput {
public:
    // The listeners sit on the root and hear the events of both areas as they bubble up, while the
    // event's target still names the area that was hit. The controller is added last and so lies
    // above the playfield: (320, 150) is inside both and must hit the controller, which covers x
    // from 300 to 380 and y from 120 to 180.
    WindowInput(int windowWidth, int windowHeight) {
        auto root = stage.root();
        root->setName("root");
        root->addChild(area("playfield", {0, 0, kStageWidth, kStageHeight}));
        root->addChild(area("controller", {300, 120, 80, 60}));
        for (const char* type :
             {TouchEvent::TOUCH_OVER, TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE,
              TouchEvent::TOUCH_END, TouchEvent::TOUCH_TAP, TouchEvent::TOUCH_OUT}) {
            // The listeners capture this, so a WindowInput must stay where it was built and not be
            // copied or moved.
            root->addLifetimeListener(type, [this](Event& e) {
                const auto& touch = static_cast<TouchEvent&>(e);
                // Over and out are the router's own matter, primary or not.
                const bool overOrOut =
                    e.type() == TouchEvent::TOUCH_OVER || e.type() == TouchEvent::TOUCH_OUT;
                log.push_back(e.type() + " " + std::to_string(touch.touchPointId()) +
                              (touch.isPrimaryTouchPoint() && !overOrOut ? "* " : " ") + nameOf(e) +
                              " " + at(touch.stageX(), touch.stageY()));
            });
        }
        // Wheel lines use a stream because it prints 1 as "1" and -0.5 as "-0.5", where
        // std::to_string would add six decimals.
        root->addLifetimeListener(WheelEvent::MOUSE_WHEEL, [this](Event& e) {
            const auto& turn = static_cast<WheelEvent&>(e);
            std::ostringstream line;
            line << e.type() << " " << turn.deltaY() << " " << nameOf(e) << " "
                 << at(turn.stageX(), turn.stageY());
            log.push_back(line.str());
        });
        // Keys and activation are heard on the application, not on the stage, so their lines have
        // no target and no point.
        for (const char* type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP}) {
            application.addLifetimeListener(type, [this](Event& e) {
                log.push_back(e.type() + " " + static_cast<KeyboardEvent&>(e).key());
            });
        }
        for (const char* type : {Event::ACTIVATE, Event::DEACTIVATE}) {
            application.addLifetimeListener(type, [this](Event& e) { log.push_back(e.type()); });
        }
        // The scale and the bars follow from the window's size, so it has to be set before the
        // first event is fed.
        input.setWindowSize(windowWidth, windowHeight);
    }

    void feed(const std::vector<SDL_Event>& events) {
        for (const auto& e : events) input.handle(e);
    }

    // The order of these members matters: they are built from top to bottom, and the translator
    // needs the finished stage and application.
    Stage stage{kStageWidth, kStageHeight, 60};
    Application application{"test"};
    InputTranslator input{stage, application};
    // Grows through all feed calls until a test clears it, so order and repeats are visible to the
    // tests.
    std::vector<std::string> log;

private:
    // Fits touch and wheel events only, whose target is a display object. The events heard on the
    // application have no such target and must not be passed here.
    static std::string nameOf(const Event& e) {
        return static_cast<const DisplayObject*>(e.target())->name();
    }
};

// ---- Where a window point lands on the stage, for the mouse and for a finger.

struct LandingCase {
    // Becomes the last part of the test's name, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char* name;
    int windowWidth, windowHeight;
    int x, y;             // window point
    const char* landsOn;  // target and stage point
};

class Letterbox : public ::testing::TestWithParam<LandingCase> {};

// The picture is scaled by the smaller of the two ratios and centred. For a window of 1000 by 400
// they are 2.5 and 2, so the stage is drawn 800 wide with 100 pixels left on each side, and the
// pixel (300, 200) becomes ((300 - 100) / 2, 200 / 2) = (100, 100).
TEST_P(Letterbox, MouseAndFingerLandOnTheStagePointUnderThem) {
    const auto& c = GetParam();
    WindowInput mouse(c.windowWidth, c.windowHeight);
    mouse.feed({press(c.x, c.y)});
    // A press without earlier motion is first heard as touchOver, so the last line is the one to
    // compare. The mouse is touch point 0.
    EXPECT_EQ(mouse.log.back(), std::string("touchBegin 0* ") + c.landsOn);

    // A second, fresh WindowInput keeps the mouse's held press out of the finger's result.
    WindowInput touch(c.windowWidth, c.windowHeight);
    touch.feed(
        {fingerDown(7, float(c.x) / float(c.windowWidth), float(c.y) / float(c.windowHeight))});
    // Finger id 7 is heard as touch point 1: the ids of SDL are not passed on, and fingers start
    // at 1 because 0 is the mouse.
    EXPECT_EQ(touch.log.back(), std::string("touchBegin 1* ") + c.landsOn);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Letterbox,
    ::testing::Values(
        LandingCase{"ExactFit", 400, 200, 100, 50, "playfield 100,50"},
        // Twice the stage's height and a wider window: bars left and right, 100 px each.
        LandingCase{"BarsLeftAndRight", 1000, 400, 300, 200, "playfield 100,100"},
        LandingCase{"InTheLeftBar", 1000, 400, 50, 200, "root -25,100"},
        LandingCase{"InTheRightBar", 1000, 400, 950, 200, "root 425,100"},
        // Twice the stage's width and a taller window: bars above and below, 100 px each.
        LandingCase{"BarsAboveAndBelow", 800, 600, 620, 380, "controller 310,140"},
        LandingCase{"InTheTopBar", 800, 600, 400, 50, "root 200,-25"},
        LandingCase{"InTheBottomBar", 800, 600, 400, 550, "root 200,225"},
        // Half the stage's size: bars above and below, 50 px each.
        LandingCase{"SmallerThanTheStage", 200, 200, 150, 90, "playfield 300,80"}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- Sequences of window events and what the stage and the application hear.

struct SequenceCase {
    const char* name;
    int windowWidth, windowHeight;
    std::vector<SDL_Event> events;
    // The complete log, not a selection: silence is tested by leaving a line out.
    std::vector<std::string> heard;
};

class EventSequence : public ::testing::TestWithParam<SequenceCase> {};

// Compares the two lists as a whole, so an extra event, a missing one or a changed order fails the
// case.
TEST_P(EventSequence, TranslatesAsThePlayerMeantIt) {
    const auto& c = GetParam();
    WindowInput w(c.windowWidth, c.windowHeight);
    w.feed(c.events);
    EXPECT_EQ(w.log, c.heard);
}

// A tap follows touchEnd when the touch ends on the area where it began, even after a move within
// it. When the pointer leaves, by a lifted finger or by the window's leave event, touchOut is
// given at 0,0. A mouse that is held ignores the leave event, so its release still makes a tap.
// Losing the focus and then being minimized is one deactivation, not two; being hidden after the
// focus came back is a new one.
INSTANTIATE_TEST_SUITE_P(
    Table, EventSequence,
    ::testing::Values(
        SequenceCase{"AClickIsATapOfTouchPointZero",
                     400,
                     200,
                     {motion(100, 50), press(100, 50), release(100, 50)},
                     {"touchOver 0 playfield 100,50", "touchBegin 0* playfield 100,50",
                      "touchEnd 0* playfield 100,50", "touchTap 0* playfield 100,50"}},
        // Without a button the mouse only hovers; with it, it drags, and a release elsewhere is
        // no tap.
        SequenceCase{
            "HoverThenDrag",
            400,
            200,
            {motion(100, 50), motion(320, 150), press(320, 150), motion(100, 50), release(100, 50)},
            {"touchOver 0 playfield 100,50", "touchOut 0 playfield 320,150",
             "touchOver 0 controller 320,150", "touchBegin 0* controller 320,150",
             "touchOut 0 controller 100,50", "touchOver 0 playfield 100,50",
             "touchMove 0* playfield 100,50", "touchEnd 0* playfield 100,50"}},
        SequenceCase{"LeavingTheWindowEndsAHoverButNotAHeldTouch",
                     400,
                     200,
                     {motion(320, 150), windowEvent(SDL_WINDOWEVENT_LEAVE), press(100, 50),
                      windowEvent(SDL_WINDOWEVENT_LEAVE), release(100, 50)},
                     {"touchOver 0 controller 320,150", "touchOut 0 controller 0,0",
                      "touchOver 0 playfield 100,50", "touchBegin 0* playfield 100,50",
                      "touchEnd 0* playfield 100,50", "touchTap 0* playfield 100,50"}},
        SequenceCase{"OnlyTheLeftButtonTouches",
                     400,
                     200,
                     {button(SDL_MOUSEBUTTONDOWN, 100, 50, 0, SDL_BUTTON_RIGHT), motion(320, 150),
                      button(SDL_MOUSEBUTTONUP, 320, 150, 0, SDL_BUTTON_RIGHT)},
                     {"touchOver 0 controller 320,150"}},
        // SDL may copy a finger into mouse events; the finger alone counts.
        SequenceCase{"MouseEventsMadeFromTouchesAreDropped",
                     400,
                     200,
                     {fingerDown(5, 0.25f, 0.25f), press(100, 50, SDL_TOUCH_MOUSEID),
                      motion(320, 150, SDL_TOUCH_MOUSEID), release(320, 150, SDL_TOUCH_MOUSEID),
                      wheel(1, 100, 50, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID),
                      fingerUp(5, 0.25f, 0.25f)},
                     {"touchOver 1 playfield 100,50", "touchBegin 1* playfield 100,50",
                      "touchEnd 1* playfield 100,50", "touchTap 1* playfield 100,50",
                      "touchOut 1 playfield 0,0"}},
        SequenceCase{"ARealMouseBesideAFinger",
                     400,
                     200,
                     {press(100, 50), fingerDown(5, 0.8f, 0.75f), fingerUp(5, 0.8f, 0.75f),
                      release(100, 50)},
                     {"touchOver 0 playfield 100,50", "touchBegin 0* playfield 100,50",
                      "touchOver 1 controller 320,150", "touchBegin 1* controller 320,150",
                      "touchEnd 1* controller 320,150", "touchTap 1* controller 320,150",
                      "touchOut 1 controller 0,0", "touchEnd 0* playfield 100,50",
                      "touchTap 0* playfield 100,50"}},
        // The phone player's grip: one finger holds the playfield, another taps the controller;
        // the hold goes on through the tap.
        SequenceCase{
            "HoldWithOneFingerTapTheControllerWithAnother",
            400,
            200,
            {fingerDown(10, 0.25f, 0.25f), fingerDown(11, 0.8f, 0.75f), fingerUp(11, 0.8f, 0.75f),
             fingerMove(10, 0.5f, 0.25f), fingerUp(10, 0.5f, 0.25f)},
            {"touchOver 1 playfield 100,50", "touchBegin 1* playfield 100,50",
             "touchOver 2 controller 320,150", "touchBegin 2 controller 320,150",
             "touchEnd 2 controller 320,150", "touchTap 2 controller 320,150",
             "touchOut 2 controller 0,0", "touchMove 1* playfield 200,50",
             "touchEnd 1* playfield 200,50", "touchTap 1* playfield 200,50",
             "touchOut 1 playfield 0,0"}},
        // Finger ids are counted on each touch device by itself.
        SequenceCase{
            "TheSameFingerOnTwoTouchDevices",
            400,
            200,
            {finger(SDL_FINGERDOWN, 0, 0.25f, 0.25f, 1), finger(SDL_FINGERDOWN, 0, 0.8f, 0.75f, 2),
             finger(SDL_FINGERUP, 0, 0.8f, 0.75f, 2)},
            {"touchOver 1 playfield 100,50", "touchBegin 1* playfield 100,50",
             "touchOver 2 controller 320,150", "touchBegin 2 controller 320,150",
             "touchEnd 2 controller 320,150", "touchTap 2 controller 320,150",
             "touchOut 2 controller 0,0"}},
        // Positive notches turn toward the user; SDL counts the other way, and a flipped wheel
        // the other way again.
        SequenceCase{"TheWheelUnderThePointer",
                     800,
                     600,
                     {wheel(-1, 620, 380), wheel(1, 620, 380, SDL_MOUSEWHEEL_FLIPPED),
                      wheel(0.5f, 200, 300)},
                     {"mouseWheel 1 controller 310,140", "mouseWheel 1 controller 310,140",
                      "mouseWheel -0.5 playfield 100,100"}},
        SequenceCase{"TheWindowResized",
                     400,
                     200,
                     {windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), press(620, 380)},
                     {"touchOver 0 controller 310,140", "touchBegin 0* controller 310,140"}},
        SequenceCase{
            "KeysWithoutRepeatsAndFocusAsActivation",
            400,
            200,
            {key(SDL_KEYDOWN, SDLK_SPACE), key(SDL_KEYDOWN, SDLK_SPACE, true),
             key(SDL_KEYUP, SDLK_SPACE), key(SDL_KEYDOWN, SDLK_1), key(SDL_KEYUP, SDLK_p),
             windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
             windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_HIDDEN)},
            {"keyDown space", "keyUp space", "keyDown 1", "keyUp p", "deactivate", "activate",
             "deactivate"}},
        // The window switches fullscreen on these; the stage never hears of them going down.
        SequenceCase{"TheFullscreenKeysStayWithTheWindow",
                     400,
                     200,
                     {key(SDL_KEYDOWN, SDLK_F11), key(SDL_KEYDOWN, SDLK_RETURN, false, KMOD_LALT),
                      key(SDL_KEYDOWN, SDLK_KP_ENTER, false, KMOD_RALT),
                      key(SDL_KEYDOWN, SDLK_RETURN, false, KMOD_LCTRL)},
                     {"keyDown return"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace

// A toggle needs a fresh key-down: a repeat would flip the window back and forth while F11 is
// held, and the release would undo the press. Either Alt key works, with Return or with the
// keypad's Enter, while Ctrl or no modifier leaves Return to the game.
TEST(WindowInputKeys, F11AndAltEnterGoingDownToggleFullscreen) {
    struct Case {
        SDL_Event event;
        bool toggles;
    };
    for (const auto& [event, toggles] :
         {Case{key(SDL_KEYDOWN, SDLK_F11), true}, Case{key(SDL_KEYDOWN, SDLK_F11, true), false},
          Case{key(SDL_KEYUP, SDLK_F11), false},
          Case{key(SDL_KEYDOWN, SDLK_RETURN, false, KMOD_LALT), true},
          Case{key(SDL_KEYDOWN, SDLK_KP_ENTER, false, KMOD_RALT), true},
          Case{key(SDL_KEYDOWN, SDLK_RETURN), false},
          Case{key(SDL_KEYDOWN, SDLK_RETURN, false, KMOD_LCTRL), false},
          Case{key(SDL_KEYDOWN, SDLK_F10), false}}) {
        // The check is static and needs no translator, stage or window. On failure the key's name
        // and modifiers tell which row it was.
        EXPECT_EQ(InputTranslator::isFullscreenToggle(event), toggles)
            << SDL_GetKeyName(event.key.keysym.sym) << " mod " << event.key.keysym.mod;
    }
}

// Only the first finger down while no finger is down is primary, and a finger takes the lowest
// touch point no other finger holds.
TEST(WindowInputFingers, ThePrimaryTouchIsTheFirstFingerDownWhileNoneIsDown) {
    WindowInput w(400, 200);
    // Collects only the touchBegin lines. rfind with position 0 can match only at the start of the
    // line, which makes it a prefix test.
    auto begins = [&w] {
        std::vector<std::string> lines;
        for (const auto& line : w.log) {
            if (line.rfind("touchBegin", 0) == 0) lines.push_back(line);
        }
        return lines;
    };
    // Fingers 1 and 2 get points 1 and 2, and only the first is primary. Finger 3 takes point 1,
    // free again, but is not primary because finger 2 is still down. After both lift, finger 4
    // gets point 1 and is primary. So the number of a touch point alone does not tell whether it
    // is primary.
    w.feed({fingerDown(1, 0.25f, 0.25f), fingerDown(2, 0.5f, 0.25f), fingerUp(1, 0.25f, 0.25f),
            fingerDown(3, 0.25f, 0.5f), fingerUp(2, 0.5f, 0.25f), fingerUp(3, 0.25f, 0.5f),
            fingerDown(4, 0.8f, 0.75f)});
    EXPECT_EQ(begins(), (std::vector<std::string>{
                            "touchBegin 1* playfield 100,50", "touchBegin 2 playfield 200,50",
                            "touchBegin 1 playfield 100,100", "touchBegin 1* controller 320,150"}));
}

// Through a long session of holding the playfield while a key taps the controller (as the keys 1
// to 5 do, with a touch point of their own), every hold lasts until its finger lifts.
TEST(WindowInputFingers, AKeysTapNeverEndsAHeldFingerThroughALongSession) {
    WindowInput w(400, 200);
    auto& touches = w.stage.touches();
    // The finger ids climb to 150, but each finger lifts before the next comes down, so the touch
    // point given out stays low. A point that grew with the ids could run into
    // kKeyboardTouchPoint, and the key's tap would then end the hold.
    for (SDL_FingerID id = 1; id <= 150; ++id) {
        // Each round is judged by itself, so the lines of the round before must go.
        w.log.clear();
        w.feed({fingerDown(id, 0.25f, 0.25f)});
        // The key's tap goes straight to the stage's touches, past the translator, and so is given
        // in stage points. It is a complete touch: begin, end and leave, all between the finger's
        // down and up.
        touches.touchBegin(kKeyboardTouchPoint, {320, 150}, true);
        touches.touchEnd(kKeyboardTouchPoint, {320, 150}, true);
        touches.leave(kKeyboardTouchPoint);
        w.feed({fingerUp(id, 0.25f, 0.25f)});
        std::vector<std::string> onThePlayfield;
        for (const auto& line : w.log) {
            // Drops the controller's lines, which belong to the key, and keeps only the event's
            // type, the text before the first space.
            if (line.find(" playfield ") != std::string::npos) {
                onThePlayfield.push_back(line.substr(0, line.find(' ')));
            }
        }
        // Exactly one begin and one end per finger: a hold broken by the key would show an early
        // or doubled end. ASSERT stops at the first bad round, so the message names the finger
        // where it began.
        ASSERT_EQ(onThePlayfield, (std::vector<std::string>{"touchOver", "touchBegin", "touchEnd",
                                                            "touchTap", "touchOut"}))
            << "finger " << id;
    }
}

// The request is only noted on the application; the test asks for it before and after the event,
// so a flag set from the start would fail.
TEST(WindowInputFingers, ClosingTheWindowQuits) {
    WindowInput w(400, 200);
    EXPECT_FALSE(w.application.quitRequested());
    w.feed({blank(SDL_QUIT)});
    EXPECT_TRUE(w.application.quitRequested());
}
