#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/native/NativeHalf.h"

// The push service of the simulated iPhone: a subscription is answered with the device's token,
// 64 hexadecimal digits in upper case as the device reports it.
class SimulatedRemoteNotifierHalf : public platform::NativeHalf {
public:
    explicit SimulatedRemoteNotifierHalf(std::string deviceToken)
        : deviceToken_(std::move(deviceToken)) {}

    nlohmann::json call(const std::string& function,
                        const std::vector<nlohmann::json>& args) override;

private:
    std::string deviceToken_;
};
