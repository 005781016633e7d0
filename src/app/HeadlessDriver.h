#pragma once

#include <functional>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/FrameRenderer.h"
#include "app/InputTranslator.h"
#include "app/SessionState.h"
#include "platform/app/Runtime.h"
#include "platform/content/ContentLoader.h"

// Runs the program on the manual clock from driver commands, one a line; answers one JSON
// object a line.
class HeadlessDriver {
public:
    // A command of a later part of the program: its words (the command first) to its answer.
    using Command = std::function<nlohmann::json(const std::vector<std::string>&)>;

    explicit HeadlessDriver(platform::Runtime& runtime)
        : runtime_(runtime),
          frames_(runtime.stage()),
          input_(runtime.stage(), runtime.application()) {}

    // Later parts of the program add their own fields to the `state` answer.
    void addStateReporter(StateReporter reporter) { reporters_.push_back(std::move(reporter)); }
    void addCommand(const std::string& name, Command command) {
        commands_.emplace_back(name, std::move(command));
    }
    // The program's version, which a script's `version` line must name.
    void setProgramVersion(std::string version) { version_ = std::move(version); }
    // The clip classes of the loaded content, for the `classes` command.
    void setContentClasses(std::vector<platform::ContentLoader::ClipClass> classes) {
        contentClasses_ = std::move(classes);
    }

    // Reads commands until `quit`, the end of input or the program quitting.
    void run(std::istream& in, std::ostream& out);
    // One command; the answer to print.
    nlohmann::json execute(const std::string& line);
    bool finished() const { return finished_; }
    // 0, or 3 once the script was refused (another program version or another seed).
    int exitCode() const { return refused_ ? 3 : 0; }

private:
    nlohmann::json tap(const std::vector<std::string>& words);
    nlohmann::json touch(const std::vector<std::string>& words);
    nlohmann::json wheel(const std::vector<std::string>& words);
    nlohmann::json key(const std::string& line, const std::vector<std::string>& words);
    // `version V` and `seed N` of a recorded session: they stop the script when they differ.
    nlohmann::json checkRecorded(const std::vector<std::string>& words);
    // Ends the run with an error answer and exit code 3.
    nlohmann::json refuse(const std::string& why);
    nlohmann::json shot(const std::vector<std::string>& words);
    nlohmann::json render(const std::vector<std::string>& words);
    nlohmann::json gap(const std::vector<std::string>& words);
    nlohmann::json classes() const;
    nlohmann::json dump(const std::vector<std::string>& words);
    nlohmann::json net(const std::vector<std::string>& words);
    nlohmann::json replies(const std::vector<std::string>& words);
    nlohmann::json state();

    platform::Runtime& runtime_;
    FrameRenderer frames_;
    // Taps and the wheel come as the mouse's; the raw touch points go to the stage as they are.
    InputTranslator input_;
    std::vector<StateReporter> reporters_;
    std::vector<std::pair<std::string, Command>> commands_;
    std::vector<platform::ContentLoader::ClipClass> contentClasses_;
    std::string version_;
    bool finished_ = false;
    bool refused_ = false;
};
