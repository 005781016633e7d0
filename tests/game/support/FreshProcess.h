#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

// Runs the scenario in a child process of its own and returns the JSON it reports. The game's
// services are singletons that live until the process ends, so a whole start-up cannot be
// repeated within one test process. Null when the child did not report.
inline nlohmann::json runInFreshProcess(const std::function<nlohmann::json()>& scenario) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static constexpr const char* kMarker = "\nFRESH-PROCESS-REPORT ";
    std::string childError;
    EXPECT_EXIT(
        {
            const nlohmann::json report = scenario();
            std::cerr << kMarker << report.dump() << std::endl;
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), testing::Truly([&childError](const std::string& text) {
            childError = text;
            return true;
        }));
    const std::size_t at = childError.rfind(kMarker);
    if (at == std::string::npos) return nullptr;
    return nlohmann::json::parse(childError.substr(at + std::string(kMarker).size()), nullptr,
                                 false);
}
