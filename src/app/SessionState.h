#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/app/Runtime.h"

// A part of the program adding its own fields to the session's state.
using StateReporter = std::function<void(nlohmann::json&)>;

// The session as the driver's `state` answer shows it: the clock, the wall clock, the frame
// count and rate, then what each reporter adds.
nlohmann::json sessionState(platform::Runtime& runtime,
                            const std::vector<StateReporter>& reporters);
