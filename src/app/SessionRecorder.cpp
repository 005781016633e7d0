/*
 * Turns what reaches the stage and the application into driver commands, one to a line, in the
 * order it happened. The input hooks set up in the constructor end in write(), which first brings
 * the frame steps and the HTTP replies up to date, so that an input stands after the time that
 * passed before it. stepsWritten_ and repliesWritten_ hold how far the script has got. The
 * destructor unhooks everything before it writes the closing lines.
 */
#include "app/SessionRecorder.h"

#include <algorithm>
#include <fstream>

#include "app/TouchPoints.h"
#include "platform/app/Log.h"
#include "platform/codec/NumberText.h"
#include "platform/events/KeyboardEvent.h"

using platform::TouchRouter;

namespace {

std::string point(const TouchRouter::Input& input) {
    return platform::numberText(input.point.x) + " " + platform::numberText(input.point.y);
}

// The driver takes touch point 0 as the primary one unless told otherwise.
std::string primaryWord(const TouchRouter::Input& input) {
    // The word is added only where the flag differs from the driver's own choice: point 0 as
    // primary and point 1 as not primary add nothing, point 1 as primary adds " primary", and
    // point 0 as not primary adds " secondary".
    if (input.primary == (input.id == kMouseTouchPoint)) return "";
    return input.primary ? " primary" : " secondary";
}

std::string touchLine(const TouchRouter::Input& input) {
    const std::string id = std::to_string(input.id);
    switch (input.kind) {
        case TouchRouter::Input::Kind::Begin:
            return "down " + id + " " + point(input) + primaryWord(input);
        case TouchRouter::Input::Kind::Move:
            return "move " + id + " " + point(input) + primaryWord(input);
        case TouchRouter::Input::Kind::End:
            return "release " + id + " " + point(input) + primaryWord(input);
        case TouchRouter::Input::Kind::Hover:
            return "hover " + id + " " + point(input);
        case TouchRouter::Input::Kind::Leave:
            return "leave " + id;
        case TouchRouter::Input::Kind::Wheel:
            return "wheel " + point(input) + " " + platform::numberText(input.deltaY);
    }
    // Reached only by a value outside the kinds above.
    return "";
}

}  // namespace

SessionRecorder::SessionRecorder(platform::Runtime& runtime, std::ostream& out,
                                 const std::string& version, std::vector<StateReporter> reporters)
    : runtime_(runtime), out_(out), reporters_(std::move(reporters)) {
    out_ << "# A ZP Cat window session; replay it with: zpcat --headless --script FILE\n";
    write("version " + version);
    write("seed " + std::to_string(runtime_.seed()));
    write("unixtime " + platform::numberText(runtime_.clock().unixTime()));
    stepsWritten_ = runtime_.realTimeSteps();
    repliesWritten_ = runtime_.http().repliesHandedOut();
    if (repliesWritten_ > 0) write("replies " + std::to_string(repliesWritten_));

    runtime_.stage().touches().observeInputs(
        [this](const TouchRouter::Input& input) { onTouch(input); });
    runtime_.onWallClockSet(
        [this](double unixTime) { write("unixtime " + platform::numberText(unixTime)); });
    auto& app = runtime_.application();
    // Makes the handler for one command. The handler copies the pointer, which stays valid because
    // both commands are string literals.
    auto onKey = [this](const char* command) {
        return [this, command](platform::KeyboardEvent& key) {
            // Keys SDL cannot name reach no one by name; the driver cannot take an empty one.
            if (!key.key().empty()) write(std::string(command) + " " + key.key());
        };
    };
    listeners_.push_back(app.addTypedListener<platform::KeyboardEvent>(
        platform::KeyboardEvent::KEY_DOWN, onKey("keydown")));
    listeners_.push_back(app.addTypedListener<platform::KeyboardEvent>(
        platform::KeyboardEvent::KEY_UP, onKey("keyup")));
    listeners_.push_back(app.addEventListener(platform::Event::ACTIVATE,
                                              [this](platform::Event&) { write("activate"); }));
    listeners_.push_back(app.addEventListener(platform::Event::DEACTIVATE,
                                              [this](platform::Event&) { write("deactivate"); }));
    // A second of play at a time, so that a crash loses little of the time since the last input.
    listeners_.push_back(runtime_.stage().root()->addEventListener(
        platform::Event::ENTER_FRAME, [this](platform::Event&) {
            // At a frame rate of 30, 29 unwritten steps still wait and the 30th brings "frames
            // 30". An input in between writes them earlier, through write().
            if (double(runtime_.realTimeSteps() - stepsWritten_) >= runtime_.stage().frameRate())
                writeSteps();
            // Checked on each frame, so that a reply is noted close to the step it came at even
            // when no input follows.
            writeReplies();
        }));
}

SessionRecorder::~SessionRecorder() {
    // The hooks hold this recorder's address, so they come off before the closing lines and cannot
    // call into a destroyed object.
    runtime_.stage().touches().observeInputs(nullptr);
    runtime_.onWallClockSet(nullptr);
    listeners_.clear();
    writeSteps();
    writeReplies();
    // Dumped without indentation, the state stays on the single line that "# " makes a comment.
    // Invalid UTF-8 is replaced because dump() would otherwise throw, and an exception leaving a
    // destructor ends the program.
    out_ << "# The window session ended in this state:\n# "
         << sessionState(runtime_, reporters_)
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
         << "\nstate\n"
         << std::flush;
}

std::unique_ptr<SessionRecorder> SessionRecorder::toFile(platform::Runtime& runtime,
                                                         const std::string& file,
                                                         const std::string& version,
                                                         std::vector<StateReporter> reporters) {
    // An earlier session in the same file is emptied here.
    auto out = std::make_unique<std::ofstream>(file, std::ios::trunc);
    if (!*out) {
        platform::log("Cannot write the session to " + file);
        return nullptr;
    }
    platform::log("Recording the session to " + file);
    auto recorder = std::make_unique<SessionRecorder>(runtime, *out, version, std::move(reporters));
    // The recorder already writes through a reference to this stream. Moving the pointer does not
    // move the stream, so the reference stays valid and the file now lives as long as the
    // recorder.
    recorder->file_ = std::move(out);
    return recorder;
}

void SessionRecorder::onTouch(const TouchRouter::Input& input) {
    // The keys' taps on controls come again from the keys themselves.
    if (input.kind != TouchRouter::Input::Kind::Wheel && input.id == kKeyboardTouchPoint) return;
    write(touchLine(input));
}

void SessionRecorder::write(const std::string& line) {
    writeSteps();
    writeReplies();
    out_ << line << '\n' << std::flush;
}

void SessionRecorder::writeReplies() {
    const std::uint64_t replies = runtime_.http().repliesHandedOut();
    if (replies == repliesWritten_) return;
    // From the frame listener, less than a second of steps may still be waiting; they must stand
    // before the reply.
    writeSteps();
    // The line gives the running total, not the increase: three more replies after "replies 2"
    // give "replies 5".
    out_ << "replies " << replies << '\n' << std::flush;
    repliesWritten_ = replies;
}

void SessionRecorder::writeSteps() {
    // No more than a `frames` line takes, after hours in the background.
    constexpr std::uint64_t kMostStepsALine = 1000000;
    // 2500000 waiting steps become lines of 1000000, 1000000 and 500000; with none waiting nothing
    // is written.
    while (stepsWritten_ != runtime_.realTimeSteps()) {
        const auto steps = std::min(runtime_.realTimeSteps() - stepsWritten_, kMostStepsALine);
        out_ << "frames " << steps << '\n' << std::flush;
        stepsWritten_ += steps;
    }
}
