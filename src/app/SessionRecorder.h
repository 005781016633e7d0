#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/SessionState.h"
#include "platform/app/Runtime.h"
#include "platform/events/Subscription.h"
#include "platform/input/TouchRouter.h"

// Writes a window session down as a driver script while it is played: the program's version,
// the seed and the wall clock it started with, then every input the stage and the application
// receive, each after the frame steps taken since the line before, so that
// `zpcat --headless --script FILE` plays the same session again. The runtime steps its manual
// clock in real time (RuntimeOptions::stepsInRealTime). Every line is flushed as it is written,
// so a crash leaves a script up to its last input or second of play.
class SessionRecorder {
public:
    SessionRecorder(platform::Runtime& runtime, std::ostream& out, const std::string& version,
                    std::vector<StateReporter> reporters);
    // The last steps, then the state the session ended in, as a comment and as a `state`
    // command, so that a replay answers what to compare it with.
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // A recorder writing into FILE; null with a log line when the file cannot be written.
    static std::unique_ptr<SessionRecorder> toFile(platform::Runtime& runtime,
                                                   const std::string& file,
                                                   const std::string& version,
                                                   std::vector<StateReporter> reporters);

private:
    void onTouch(const platform::TouchRouter::Input& input);
    // The line, after a `frames` line for the steps not written yet.
    void write(const std::string& line);
    void writeSteps();
    // The HTTP replies handed out by now, where the replay waits for them.
    void writeReplies();

    platform::Runtime& runtime_;
    std::unique_ptr<std::ostream> file_;
    std::ostream& out_;
    std::vector<StateReporter> reporters_;
    std::uint64_t stepsWritten_ = 0;
    std::uint64_t repliesWritten_ = 0;
    std::vector<platform::Subscription> listeners_;
};
