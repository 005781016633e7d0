/*
 * Answers the analytics calls by function name and holds hits in memory until a dispatch appends
 * them to the hits file. Trackers and queued hits live in the shared Service, so halves built on
 * one Service see the same ones. A tracker has to be requested before hits or app details are
 * accepted under its id.
 */
#include "app/native/AnalyticsHalf.h"

#include <fstream>
#include <system_error>
#include <utility>

#include "platform/app/Log.h"
#include "utility/ZPGoogleAnalytics.h"

using nlohmann::json;
using Ext = ZPGoogleAnalytics::Extension;

json AnalyticsHalf::call(const std::string& function, const std::vector<json>& args) {
    if (function == Ext::GET_TRACKER) {
        if (args.size() != 1 || !args[0].is_string() || args[0].get<std::string>().empty()) {
            return nullptr;
        }
        // The tracking id is its own tracker handle.
        service_->trackers.insert(args[0].get<std::string>());
        return args[0];
    }
    if (function == Ext::SEND) return queue(args);
    if (function == Ext::DISPATCH) return dispatch();
    // The app getters need a known tracker as their first argument, though their answers are the
    // same for each tracker.
    if (!knowsTracker(args)) return nullptr;
    if (function == Ext::GET_APP_VERSION) return service_->app.version;
    if (function == Ext::GET_APP_NAME) return service_->app.name;
    if (function == Ext::GET_APP_ID) return service_->app.bundleId;
    return nullptr;
}

bool AnalyticsHalf::knowsTracker(const std::vector<json>& args) const {
    return !args.empty() && args[0].is_string() &&
           service_->trackers.contains(args[0].get<std::string>());
}

bool AnalyticsHalf::queue(const std::vector<json>& args) {
    if (!knowsTracker(args) || args.size() != 2 || !args[1].is_object()) return false;
    json hit = {{"trackingId", args[0]}, {"time", service_->unixTime()}};
    // update overwrites equal keys, so a hit that brings its own "time" or "trackingId" replaces
    // the value set above.
    hit.update(args[1]);
    service_->queued.push_back(std::move(hit));
    return true;
}

int AnalyticsHalf::dispatch() {
    // With nothing queued, neither the folder nor the file is created.
    if (service_->queued.empty()) return 0;
    std::error_code ec;
    std::filesystem::create_directories(service_->hitsFile.parent_path(), ec);
    std::ofstream out(service_->hitsFile, std::ios::app);
    if (!out.is_open()) {
        // Kept for the next dispatch, as a device keeps hits while offline.
        platform::log("Native analytics: cannot open " + service_->hitsFile.string());
        return 0;
    }
    // dump without an indent escapes line breaks inside strings, which keeps a hit on one line.
    for (const json& hit : service_->queued) out << hit.dump() << '\n';
    out.close();
    if (!out) platform::log("Native analytics: cannot write " + service_->hitsFile.string());
    const int written = static_cast<int>(service_->queued.size());
    service_->queued.clear();
    return written;
}
