#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {

// Every call made through the contexts of one registry, kept for tests and the headless
// driver. Game thread only, like the calls themselves.
class CallLog {
public:
    void record(const std::string& extensionId, const std::string& function,
                const std::vector<nlohmann::json>& args, const nlohmann::json& result);
    // The calls since the last take, oldest first, each as
    // {"extension": id, "function": name, "args": [...], "result": value}; the log is cleared.
    nlohmann::json take();

private:
    nlohmann::json entries_ = nlohmann::json::array();
};

}  // namespace platform
