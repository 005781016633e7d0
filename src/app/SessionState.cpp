/*
 * Gathers the session's state into one JSON object: the runtime's own fields first, then the
 * reporters in list order, each able to change what stands there already.
 */
#include "app/SessionState.h"

nlohmann::json sessionState(platform::Runtime& runtime,
                            const std::vector<StateReporter>& reporters) {
    nlohmann::json state = {{"clock", runtime.clock().nowMs()},
                            {"unixTime", runtime.clock().unixTime()},
                            {"frames", runtime.stage().frameCount()},
                            {"frameRate", runtime.stage().frameRate()}};
    for (const auto& reporter : reporters) reporter(state);
    return state;
}
