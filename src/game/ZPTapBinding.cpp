/*
 * Binds a tap handler to a control that has none and keeps the subscription, so that unbinding
 * needs no pointer to the control.
 */
#include "game/ZPTapBinding.h"

#include "platform/events/TouchEvent.h"

void ZPTapBinding::bindOnce(platform::DisplayObject* control, std::function<void()> handler) {
    if (!control || control->hasEventListener(platform::TouchEvent::TOUCH_TAP)) return;
    listener_ =
        control->addEventListener(platform::TouchEvent::TOUCH_TAP,
                                  [handler = std::move(handler)](platform::Event&) { handler(); });
}

void ZPTapBinding::unbind() {
    listener_.cancel();
}
