#pragma once

#include <cstdint>
#include <string>

#include "platform/app/Runtime.h"

// Registers the native halves of one platform in the runtime's registry: "desktop" (utility and
// analytics), "ios" (those, Game Center and the push service) or "android" (utility, analytics
// and Play services). Without a window, alerts are logged instead of shown.
void registerNativeHalves(platform::Runtime& runtime, const std::string& platform, bool headless,
                          std::uint64_t seed);
