#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/native/AppIdentity.h"
#include "platform/native/NativeHalf.h"

// The analytics extension on this machine: every hit dispatched is appended as one JSON line
// to a file, with its tracking id and time.
class AnalyticsHalf : public platform::NativeHalf {
public:
    // The device's one analytics facility, whichever context uses it.
    struct Service {
        std::filesystem::path hitsFile;
        AppIdentity app;
        std::function<double()> unixTime;
        std::set<std::string> trackers;
        std::vector<nlohmann::json> queued;
    };

    explicit AnalyticsHalf(std::shared_ptr<Service> service) : service_(std::move(service)) {}

    nlohmann::json call(const std::string& function,
                        const std::vector<nlohmann::json>& args) override;

private:
    bool queue(const std::vector<nlohmann::json>& args);
    // The number of hits written.
    int dispatch();
    bool knowsTracker(const std::vector<nlohmann::json>& args) const;

    std::shared_ptr<Service> service_;
};
