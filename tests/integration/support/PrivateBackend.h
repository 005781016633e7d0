#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "support/ScratchFolder.h"

// A backend of one test's own, on a free port and in a scratch folder, so the test may stop it
// without disturbing the others. Started by scripts/backend.sh.
class PrivateBackend {
public:
    // settings: a settings object whose backend roots are pointed at the new port.
    PrivateBackend(const std::string& sourceDir, nlohmann::json settings);
    ~PrivateBackend();
    PrivateBackend(const PrivateBackend&) = delete;
    PrivateBackend& operator=(const PrivateBackend&) = delete;

    bool running() const { return running_; }
    // The settings file that names this backend.
    std::string settingsFile() const { return folder_.file("settings.json"); }
    // The output of the last start or stop, for failure messages.
    std::string scriptOutput() const;
    bool stop();

private:
    bool runScript(const std::string& arguments);

    std::string script_;
    ScratchFolder folder_;
    bool running_ = false;
};
