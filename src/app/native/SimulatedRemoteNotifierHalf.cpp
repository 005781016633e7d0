/*
 * Sends the device token as a status event and returns true when the sole argument is a non-empty
 * array; other subscriptions get false.
 */
#include "app/native/SimulatedRemoteNotifierHalf.h"

#include "common/ios/RemoteNotifier.h"

using nlohmann::json;
using Ext = RemoteNotifier::Extension;

json SimulatedRemoteNotifierHalf::call(const std::string& function, const std::vector<json>& args) {
    if (function == Ext::SUBSCRIBE) {
        if (args.size() != 1 || !args[0].is_array() || args[0].empty()) return false;
        emitStatus(Ext::TOKEN, deviceToken_);
        return true;
    }
    return nullptr;
}
