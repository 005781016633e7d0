/*
 * Gathers calls as JSON objects in one array until take hands it over.
 */
#include "platform/native/CallLog.h"

#include <utility>

namespace platform {

void CallLog::record(const std::string& extensionId, const std::string& function,
                     const std::vector<nlohmann::json>& args, const nlohmann::json& result) {
    entries_.push_back(
        {{"extension", extensionId}, {"function", function}, {"args", args}, {"result", result}});
}

nlohmann::json CallLog::take() {
    // Leaves an empty array, not null, so a take without calls gives [].
    return std::exchange(entries_, nlohmann::json::array());
}

}  // namespace platform
