#pragma once

// The program's touch points. The mouse is 0; fingers take the lowest point from 1 that no other
// finger holds, so they stay few; the keys that tap controls use a point of their own far above,
// so that a key's tap never ends the touch of a finger or of the mouse.
constexpr int kMouseTouchPoint = 0;
constexpr int kFirstFingerTouchPoint = 1;
constexpr int kKeyboardTouchPoint = 100;
