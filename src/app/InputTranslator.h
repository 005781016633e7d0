#pragma once

#include <SDL.h>

#include <map>
#include <utility>

#include "platform/app/Application.h"
#include "platform/app/Stage.h"

// What the window's events mean to the stage. The mouse is touch point 0, a hover while no
// button is down; each finger is a touch point of its own from 1 up, and the first finger down
// while none is down is the primary one; mouse events that SDL makes up from touches are dropped.
// Window points reach the stage through the show-all letterbox. Keys, focus (as activation) and
// closing the window go to the application. It reads the events alone and asks the window
// nothing, so tests feed it events they make.
class InputTranslator {
public:
    InputTranslator(platform::Stage& stage, platform::Application& application)
        : stage_(stage), application_(application) {}

    // In the units of mouse events; later sizes come with the window's own events.
    void setWindowSize(int width, int height);
    // Events that are not input are left alone.
    void handle(const SDL_Event& event);
    // F11 or Alt+Enter going down: the window's own key, which the stage never sees.
    static bool isFullscreenToggle(const SDL_Event& event);

    // The headless driver's taps and wheel, at stage points, as the mouse gives them. A tap is a
    // press and release at one point, after which the pointer is gone, as a finger's would be.
    void mouseTap(platform::Point at);
    // Positive notches turn toward the user, scrolling on toward the end.
    void wheel(platform::Point at, double notches);

private:
    void mouseDown(platform::Point at);
    void mouseUp(platform::Point at);
    // A drag while the button is down, otherwise a hover.
    void mouseMove(platform::Point at);
    // The pointer left the window; a touch held down goes on until the button comes up.
    void mouseLeft();
    platform::Point windowToStage(double windowX, double windowY) const;
    void handleWindow(const SDL_WindowEvent& event);
    void handleFinger(const SDL_TouchFingerEvent& event);
    int freeFingerPoint() const;

    struct Finger {
        int point;
        bool primary;
    };
    platform::Stage& stage_;
    platform::Application& application_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    // Finger ids are unique only on their own touch device.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, Finger> fingers_;
    bool mouseDown_ = false;
};
