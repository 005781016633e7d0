#pragma once

#include "../../platform/support/RefusingLoopbackPort.h"
#include "game/ZPSettings.h"

// Points the settings in force at a port that refuses every connection, so a start-up reaches
// no backend (not even a local one that happens to run).
class OfflineBackend {
public:
    OfflineBackend() {
        ZPSettings settings = ZPSettings::current();
        settings.production.parseRoot = port_.url("/1/");
        ZPSettings::replace(settings);
    }

private:
    platform::test::RefusingLoopbackPort port_;
};
