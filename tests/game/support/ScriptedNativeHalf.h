#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/Log.h"
#include "platform/native/NativeHalf.h"
#include "platform/native/NativeRegistry.h"

// A native half that answers as the test says and reports what the test sends.
class ScriptedNativeHalf : public platform::NativeHalf {
public:
    using Answer =
        std::function<nlohmann::json(const std::string&, const std::vector<nlohmann::json>&)>;

    nlohmann::json call(const std::string& function,
                        const std::vector<nlohmann::json>& args) override {
        return answer ? answer(function, args) : nlohmann::json();
    }
    void emit(std::string code, std::string level) {
        emitStatus(std::move(code), std::move(level));
    }

    Answer answer;
};

// One scripted half behind every context of the id.
inline std::shared_ptr<ScriptedNativeHalf> registerScriptedHalf(platform::NativeRegistry& registry,
                                                                const std::string& extensionId) {
    auto half = std::make_shared<ScriptedNativeHalf>();
    registry.registerHalf(extensionId, [half] { return half; });
    return half;
}

// The functions called through the registry since the last look, with their arguments.
inline std::vector<std::pair<std::string, nlohmann::json>> takeCalls(
    platform::NativeRegistry& registry) {
    std::vector<std::pair<std::string, nlohmann::json>> calls;
    for (const nlohmann::json& entry : registry.takeCallLog()) {
        calls.emplace_back(entry["function"].get<std::string>(), entry["args"]);
    }
    return calls;
}

// The log lines written while it lives.
class CapturedLog {
public:
    CapturedLog() {
        platform::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~CapturedLog() { platform::setLogSink({}); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::vector<std::string> lines;
};
