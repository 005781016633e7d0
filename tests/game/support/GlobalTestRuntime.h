#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/GameSession.h"
#include "platform/app/Log.h"
#include "platform/app/Runtime.h"
#include "support/ScratchFolder.h"

// A runtime on the manual clock with a data folder of its own, a fresh game session on it, and
// the log lines it wrote. What the test builds of the game goes with the session, before the
// runtime.
class GlobalTestRuntime {
public:
    enum class Saving {
        Works,
        // The data folder cannot be created: every flush is refused and logs one line, so the
        // flushes can be counted.
        Refused,
    };

    explicit GlobalTestRuntime(Saving saving = Saving::Works, std::string manufacturer = "Linux") {
        if (saving == Saving::Refused) {
            std::ofstream(root_.file("blocker")) << "a file where a folder should be";
            dataDir_ = root_.path() / "blocker" / "data";
        } else {
            dataDir_ = root_.path() / "data";
        }
        platform::setLogSink([this](const std::string& line) { lines_.push_back(line); });
        start(std::move(manufacturer));
    }

    ~GlobalTestRuntime() {
        stop();
        platform::setLogSink({});
    }

    // A restart of the program on the same data folder: a new runtime and a new session.
    void restart() {
        std::string manufacturer = runtime_->application().manufacturer();
        stop();
        start(std::move(manufacturer));
    }

    platform::Runtime& runtime() { return *runtime_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::vector<std::string>& lines() const { return lines_; }
    int refusedFlushes() const {
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [](const auto& l) {
            return l.rfind("store: not saving", 0) == 0;
        }));
    }
    void clearLines() { lines_.clear(); }

private:
    void start(std::string manufacturer) {
        platform::RuntimeOptions options;
        options.manualClock = true;
        options.silentSound = true;
        options.dataDir = dataDir_;
        options.seed = 7;
        options.manufacturer = std::move(manufacturer);
        runtime_ = std::make_unique<platform::Runtime>(options);
        session_ = std::make_unique<GameSession>(*runtime_);
    }

    void stop() {
        session_.reset();
        runtime_.reset();
    }

    ScratchFolder root_;
    std::filesystem::path dataDir_;
    std::vector<std::string> lines_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::unique_ptr<GameSession> session_;
};
