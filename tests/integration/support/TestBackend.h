#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpRequest.h"

// The answer of a request made straight to the backend.
// NOLINTNEXTLINE(bugprone-exception-escape): clang-tidy 14 misreads the JSON members' moves
struct BackendReply {
    long status = 0;
    nlohmann::json body;
};

// The local backend that the test command started, as its settings file (named by the
// environment variable ZPCAT_TEST_SETTINGS) describes it. Requests go with the master key of the
// backend's own file (config/backend.dev.json; the game's settings hold none), so a test can see
// and change what the game wrote.
class TestBackend {
public:
    // None when the variable is not set or its file is not a settings file.
    static std::optional<TestBackend> fromEnvironment();
    static std::optional<TestBackend> fromSettingsFile(std::string file);

    const std::string& settingsFile() const { return settingsFile_; }
    const nlohmann::json& settings() const { return settings_; }
    std::string root() const { return backend("parseRoot"); }
    std::string appId() const { return backend("appId"); }
    std::string restKey() const { return backend("restKey"); }
    std::string masterKey() const;

    // Waits for the answer; status 0 when none came.
    BackendReply request(platform::HttpRequest::Method method, const std::string& path,
                         const std::optional<nlohmann::json>& body = std::nullopt,
                         std::vector<std::pair<std::string, std::string>> query = {}) const;
    // Every installation record with this installation id.
    std::vector<nlohmann::json> installations(const std::string& installationId) const;
    bool deleteInstallation(const std::string& objectId) const;

private:
    TestBackend(std::string settingsFile, nlohmann::json settings)
        : settingsFile_(std::move(settingsFile)), settings_(std::move(settings)) {}
    std::string backend(const char* member) const;

    std::string settingsFile_;
    nlohmann::json settings_;
};
