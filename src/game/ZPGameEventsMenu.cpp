// Placeholder bodies while the real ones are written.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "game/ZPGameEvents.h"

void ZPGameEvents::onMessTouched(const platform::Event& e) {}
void ZPGameEvents::onGameMenuFramePageChanged() {}
