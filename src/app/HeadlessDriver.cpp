/*
 * Reads commands line by line, runs each against the runtime and writes one line of JSON per
 * command. run feeds execute, which splits the line into words and either answers itself or hands
 * them to a method for that command; names it does not know go to the added handlers in commands_.
 * Bad arguments yield an object with an error key and the session goes on, while quit, a refused
 * replay or the application's own wish to quit sets finished_ and ends the loop. Time on the
 * manual clock moves only through the commands that advance it, whereas the network waits are
 * measured in real time.
 */
#include "app/HeadlessDriver.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <sstream>

#include "app/ClassPicture.h"
#include "app/DisplayPath.h"
#include "app/ObjectGap.h"
#include "platform/app/Log.h"
#include "platform/codec/BoundedJson.h"
#include "platform/native/ExtensionContext.h"

using nlohmann::json;

namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The bounds of the numbers the commands take. Each keeps a command from running for ever (or
// for hours) and every value within an int where one is needed.
constexpr double kMaxFrames = 1000000;
constexpr double kMaxAdvanceMs = 3600000;  // an hour of play
constexpr double kMaxNetWaitMs = 600000;
// Larger than an int can hold, so this value is passed on as a double and never cast to int.
constexpr double kMaxUnixTime = 1e11;
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxTouchId = 1000000;
constexpr double kMaxPage = 1000000;
constexpr double kMaxWheelNotches = 1000;
// A shot of the stage at 4 times its size is 4544 x 2560, as large as a 4K screen's frame.
constexpr double kMinShotScale = 0.25;
constexpr double kMaxShotScale = 4;

// A number of a command: finite, within [min, max], and whole when asked. Nullopt otherwise.
std::optional<double> numberIn(const std::string& text, double min, double max,
                               bool whole = false) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole word: "5x" stops early and is refused, while "1e3" is read as
    // 1000.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // from_chars also accepts "inf" and "nan", and a nan would pass both range comparisons, so
    // finiteness is tested first.
    if (!std::isfinite(value) || value < min || value > max) return std::nullopt;
    if (whole && value != std::floor(value)) return std::nullopt;
    return value;
}

std::optional<double> coordinate(const std::string& text) {
    return numberIn(text, -kMaxCoordinate, kMaxCoordinate);
}

// Goes through long long because a bound may exceed an int, and to print 100000000000 without the
// decimals to_string gives a double. Bounds with a fraction would be cut.
std::string range(double min, double max) {
    return std::to_string(static_cast<long long>(min)) + " to " +
           std::to_string(static_cast<long long>(max));
}

json error(const std::string& message) {
    return {{"error", message}};
}

// `native EXTENSION FUNCTION [ARGS]`: one call through a context of its own, ARGS a JSON array.
// Status reports of that context are dropped with it.
json callNative(platform::NativeRegistry& registry, const std::string& line) {
    // Reads the raw line again instead of the split words, because the JSON arguments may contain
    // spaces that matter.
    std::istringstream in(line);
    std::string command, extension, function;
    in >> command >> extension >> function;
    // Also catches a missing extension, since a failed read leaves the words after it empty.
    if (function.empty()) return error("native takes EXTENSION FUNCTION [ARGS]");
    std::string argsText;
    // The stream stands just after the function's name, so this takes all that remains, inner
    // spaces included.
    std::getline(in, argsText);
    json args = argsText.find_first_not_of(" \t\r") == std::string::npos
                    ? json::array()
                    : platform::parseBoundedJson(argsText);
    if (!args.is_array()) return error("the arguments of native are one JSON array");
    auto context = registry.createContext(extension);
    if (!context) return error("no native half for " + extension);
    return {{"result", context->call(function, args.get<std::vector<json>>())}};
}

}  // namespace

void HeadlessDriver::run(std::istream& in, std::ostream& out) {
    // finished_ is tested before reading, so no line after the one that ended the session is taken
    // from the input.
    for (std::string line; !finished_ && std::getline(in, line);) {
        // A # counts as a comment only in the first column; after leading spaces it is executed
        // and answered as an unknown command.
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#') continue;
        // Bytes that are not UTF-8 come back as replacement characters, so every answer is JSON.
        out << execute(line).dump(-1, ' ', false, json::error_handler_t::replace) << '\n'
            << std::flush;
        // A command such as a key press can make the application ask to quit. Its answer has been
        // written by now, so the reader still gets it.
        if (runtime_.application().quitRequested()) finished_ = true;
    }
}

json HeadlessDriver::execute(const std::string& line) {
    auto words = splitWords(line);
    if (words.empty()) return error("empty command");
    const std::string& command = words[0];
    if (command == "frames" || command == "ms") {
        const bool frames = command == "frames";
        const double most = frames ? kMaxFrames : kMaxAdvanceMs;
        // frames must be whole, as it is cast to int below; ms may have a fraction, such as 16.5.
        // A wrong number of words gives the same nullopt as a bad number.
        const auto n = words.size() == 2 ? numberIn(words[1], 0, most, frames) : std::nullopt;
        if (!n) {
            return error(command + " takes one " + (frames ? "whole " : "") + "number from " +
                         range(0, most));
        }
        if (frames) {
            runtime_.runFrames(static_cast<int>(*n));
        } else {
            runtime_.advanceManual(*n);
        }
        return {{"clock", runtime_.clock().nowMs()}, {"frames", runtime_.stage().frameCount()}};
    }
    if (command == "unixtime") {
        const auto n = words.size() == 2 ? numberIn(words[1], 0, kMaxUnixTime) : std::nullopt;
        if (!n) return error("unixtime takes seconds from " + range(0, kMaxUnixTime));
        runtime_.manualClock()->setUnixTime(*n);
        return {{"unixTime", runtime_.clock().unixTime()}};
    }
    if (command == "version" || command == "seed") return checkRecorded(words);
    if (command == "tap") return tap(words);
    if (command == "down" || command == "move" || command == "up" || command == "release" ||
        command == "hover" || command == "leave") {
        return touch(words);
    }
    if (command == "wheel") return wheel(words);
    if (command == "key" || command == "keydown" || command == "keyup") return key(line, words);
    if (command == "deactivate" || command == "activate") {
        runtime_.application().setActive(command == "activate");
        return {{"active", runtime_.application().isActive()}};
    }
    if (command == "shot") return shot(words);
    if (command == "render") return render(words);
    if (command == "gap") return gap(words);
    if (command == "classes") return classes();
    if (command == "dump") return dump(words);
    if (command == "net") return net(words);
    if (command == "replies") return replies(words);
    if (command == "store") {
        auto store = runtime_.stores().open(words.size() > 1 ? words[1] : "game");
        if (!store) return error("no store of that name");
        return store->data();
    }
    if (command == "sounds") {
        json list = json::array();
        for (const auto& p : runtime_.sound().takeRecordedPlaybacks()) {
            list.push_back({{"name", p.name},
                            {"volume", p.volume},
                            {"startMs", p.startMs},
                            {"loops", p.loops}});
        }
        return {{"sounds", list}};
    }
    if (command == "state") return state();
    if (command == "native") {
        // The bare word asks for the log of calls; with more words it makes a call.
        if (words.size() == 1) return {{"native", runtime_.native().takeCallLog()}};
        return callNative(runtime_.native(), line);
    }
    if (command == "quit") {
        finished_ = true;
        return {{"quit", true}};
    }
    // Reached only when no built-in name matched, so an added command cannot replace a built-in
    // one. Of two with the same name, the first in the list answers.
    for (const auto& [name, handler] : commands_) {
        if (name == command) return handler(words);
    }
    return error("unknown command: " + command);
}

// Two numbers are a point; a single word is a display path, which must resolve to an object that
// is shown.
json HeadlessDriver::tap(const std::vector<std::string>& words) {
    platform::Point at;
    if (words.size() == 3) {
        const auto x = coordinate(words[1]);
        const auto y = coordinate(words[2]);
        if (!x || !y) return error("tap takes a path or two numbers");
        at = {*x, *y};
    } else if (words.size() == 2) {
        auto* target = resolveDisplayPath(*runtime_.stage().root(), words[1]);
        if (!target) return error("nothing at " + words[1]);
        if (!isShownOnStage(*target)) return error(words[1] + " is not visible");
        platform::Rect r = target->getBounds(nullptr);
        // The middle of the bounds: x 100 with width 40 gives 120.
        at = {r.x + r.width / 2, r.y + r.height / 2};
    } else {
        return error("tap takes a path or two numbers");
    }
    // Looked up before the tap, whose effects may change what lies there. Given a path, it can
    // name a different object than the path does, when something else takes touches at that point.
    auto hit = runtime_.stage().touches().targetAt(at);
    input_.mouseTap(at);
    return {{"tap", {at.x, at.y}}, {"target", hit ? hit->name() : ""}};
}

json HeadlessDriver::touch(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    auto& touches = runtime_.stage().touches();
    if (command == "leave") {
        // leave has no position, so it is settled here before the checks that need X and Y.
        const auto id = words.size() == 2 ? numberIn(words[1], 0, kMaxTouchId, true) : std::nullopt;
        if (!id) return error("leave takes ID");
        touches.leave(static_cast<int>(*id));
        return {{"leave", static_cast<int>(*id)}};
    }
    // Touch point 0 is the primary one unless the line says otherwise, as a recorded finger does.
    const bool takesPrimary = command != "hover";
    const bool marked = takesPrimary && words.size() == 5;
    // The words are indexed only when their number fits. A fifth word after hover does not fit and
    // leads to the error below, like any other wrong count.
    const bool fits = words.size() == 4 || marked;
    const auto id = fits ? numberIn(words[1], 0, kMaxTouchId, true) : std::nullopt;
    const auto x = fits ? coordinate(words[2]) : std::nullopt;
    const auto y = fits ? coordinate(words[3]) : std::nullopt;
    const bool markKnown = !marked || words[4] == "primary" || words[4] == "secondary";
    if (!id || !x || !y || !markKnown) {
        return error(command + " takes ID X Y" + (takesPrimary ? " [primary|secondary]" : ""));
    }
    const platform::Point at{*x, *y};
    const int point = static_cast<int>(*id);
    // With no mark, "down 0 10 20" is primary and "down 3 10 20" is not; a mark overrides this for
    // either id.
    const bool primary = marked ? words[4] == "primary" : point == 0;
    if (command == "down") touches.touchBegin(point, at, primary);
    if (command == "move") touches.touchMove(point, at, primary);
    if (command == "hover") touches.hover(point, at);
    // `up` lifts a finger; `release` lets a mouse button go with the pointer still there.
    if (command == "up" || command == "release") touches.touchEnd(point, at, primary);
    // Comes after touchEnd, so the touch ends while its pointer is still present.
    if (command == "up") touches.leave(point);
    // Unlike in tap and wheel, the lookup follows the event, so it names what is at the point once
    // the handlers have run.
    auto hit = touches.targetAt(at);
    return {{command, {point, at.x, at.y}}, {"target", hit ? hit->name() : ""}};
}

json HeadlessDriver::wheel(const std::vector<std::string>& words) {
    if (words.size() != 4) return error("wheel takes X Y DY");
    const auto x = coordinate(words[1]);
    const auto y = coordinate(words[2]);
    const auto notches = numberIn(words[3], -kMaxWheelNotches, kMaxWheelNotches);
    if (!x || !y || !notches) return error("wheel takes X Y DY");
    const platform::Point at{*x, *y};
    const double deltaY = *notches;
    // Taken before the wheel acts, since scrolling may move another object under the point.
    auto hit = runtime_.stage().touches().targetAt(at);
    input_.wheel(at, deltaY);
    return {{"wheel", {at.x, at.y, deltaY}}, {"target", hit ? hit->name() : ""}};
}

json HeadlessDriver::key(const std::string& line, const std::vector<std::string>& words) {
    if (words.size() < 2) return error(words[0] + " takes a key name");
    // The name is the rest of the line, as some keys' names have spaces ("left shift").
    const auto start = line.find(words[1], line.find(words[0]) + words[0].size());
    const auto end = line.find_last_not_of(" \t\r");
    // For "key left shift" start is 4 and end is 13, so 10 characters are taken.
    const std::string name = line.substr(start, end + 1 - start);
    auto& app = runtime_.application();
    // key does both steps, the press first; keydown leaves the key held until a keyup of the same
    // name.
    if (words[0] != "keyup") app.keyDown(name);
    if (words[0] != "keydown") app.keyUp(name);
    return {{words[0], name}, {"quit", app.quitRequested()}};
}

json HeadlessDriver::refuse(const std::string& why) {
    // run stops after writing this answer. refused_ is set as well, which an ordinary quit does
    // not do, so the two endings can be told apart.
    refused_ = finished_ = true;
    platform::log("Replay refused: " + why);
    return error(why);
}

// Nothing is set here: the values are only compared with this run's. A malformed line is an
// ordinary error and the script goes on, but a value that differs ends it, as the replay would not
// match its recording.
json HeadlessDriver::checkRecorded(const std::vector<std::string>& words) {
    if (words.size() != 2) return error(words[0] + " takes one value");
    if (words[0] == "version") {
        if (words[1] == version_) return {{"version", version_}};
        return refuse("the script was recorded by zpcat " + words[1] + ", this is zpcat " +
                      version_ + ": replay it with zpcat " + words[1]);
    }
    std::uint64_t recorded = 0;
    auto [end, ec] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), recorded);
    // An unsigned parse, so a minus sign, trailing characters or a value beyond 64 bits is an
    // error and not a mismatch.
    if (ec != std::errc() || end != words[1].data() + words[1].size()) {
        return error("seed takes a whole number");
    }
    if (recorded == runtime_.seed()) return {{"seed", recorded}};
    return refuse("the script ran with seed " + words[1] + ", this run has seed " +
                  std::to_string(runtime_.seed()) + ": give the script with --script, or --seed " +
                  words[1]);
}

json HeadlessDriver::shot(const std::vector<std::string>& words) {
    // Without a third word the scale is 1. A wrong number of words gets 1 too, and is turned away
    // by the count test that follows.
    const auto scale = words.size() == 3 ? numberIn(words[2], kMinShotScale, kMaxShotScale)
                                         : std::optional<double>(1);
    if ((words.size() != 2 && words.size() != 3) || !scale) {
        return error("shot takes a file name and a scale from 0.25 to 4");
    }
    // The frame belongs to frames_ and may be replaced by the next render at another size, so it
    // is used at once and not kept.
    const platform::BitmapData& frame = frames_.renderFrame(*scale);
    if (!frame.writePng(words[1])) return error("cannot write " + words[1]);
    return {{"shot", words[1]}, {"width", frame.width()}, {"height", frame.height()}};
}

json HeadlessDriver::render(const std::vector<std::string>& words) {
    const auto page = words.size() == 4 ? numberIn(words[2], 0, kMaxPage, true) : std::nullopt;
    if (!page) return error("render takes CLASS PAGE FILE");
    std::string problem;
    // Draws from the library's class and not from the stage, so the frame that shot uses is
    // untouched. On failure problem holds the answer's message.
    auto picture = drawClassPicture(runtime_.library(), words[1], static_cast<int>(*page), problem);
    if (!picture) return error(problem);
    if (!picture->writePng(words[3])) return error("cannot write " + words[3]);
    return {{"render", words[3]}, {"width", picture->width()}, {"height", picture->height()}};
}

json HeadlessDriver::gap(const std::vector<std::string>& words) {
    if (words.size() != 3 && words.size() != 4) return error("gap takes PATH PATH [FILE]");
    auto& root = *runtime_.stage().root();
    const platform::DisplayObject* objects[2] = {};
    // Paths are resolved in order, so when both are wrong the error names the first.
    for (int i = 0; i < 2; ++i) {
        objects[i] = resolveDisplayPath(root, words[1 + i]);
        if (!objects[i]) return error("nothing at " + words[1 + i]);
    }
    return measureObjectGap(*objects[0], *objects[1], runtime_.stage().width(),
                            runtime_.stage().height(), words.size() == 4 ? words[3] : "");
}

json HeadlessDriver::classes() const {
    json list = json::array();
    for (const auto& c : contentClasses_) list.push_back({{"class", c.name}, {"pages", c.pages}});
    return {{"classes", list}};
}

json HeadlessDriver::dump(const std::vector<std::string>& words) {
    auto& root = *runtime_.stage().root();
    if (words.size() == 1) return dumpDisplayTree(root);
    auto* node = resolveDisplayPath(root, words[1]);
    if (!node) return error("nothing at " + words[1]);
    return dumpDisplayTree(*node);
}

json HeadlessDriver::net(const std::vector<std::string>& words) {
    const auto maxMs = words.size() == 2 ? numberIn(words[1], 0, kMaxNetWaitMs) : std::nullopt;
    if (!maxMs) return error("net takes the most milliseconds to wait, " + range(0, kMaxNetWaitMs));
    // The network runs in real time while the manual clock stands still. A reply may start a
    // further request or a native report that starts one, so a few quiet rounds end the wait.
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(*maxMs);
    auto& http = runtime_.http();
    // Quiet rounds must follow one another: two quiet rounds and then a busy one start the count
    // again from 0. A limit of 0 skips the loop and just reports what is in flight.
    for (int quietRounds = 0; quietRounds < 3 && std::chrono::steady_clock::now() < deadline;) {
        runtime_.serviceBetweenFrames();
        if (http.inFlight() == 0) {
            ++quietRounds;
        } else {
            quietRounds = 0;
            // Only a busy round waits, which keeps the loop from spinning while a request is open.
            http.waitForActivity(20);
        }
    }
    return {{"inFlight", http.inFlight()}};
}

json HeadlessDriver::replies(const std::vector<std::string>& words) {
    // The bound of 1e15 is below 2 to the power 53, so counts up to it are exact as doubles in the
    // comparisons below.
    const auto count = words.size() == 2 ? numberIn(words[1], 0, 1e15, true) : std::nullopt;
    if (!count) return error("replies takes the number of HTTP replies handed out in all");
    // A recorded session's replies come where the window saw them, unless they came sooner.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto& http = runtime_.http();
    // The count runs over the whole session: with 3 handed out, "replies 5" waits for two more and
    // "replies 2" returns at once.
    while (double(http.repliesHandedOut()) < *count &&
           std::chrono::steady_clock::now() < deadline) {
        runtime_.serviceBetweenFrames();
        // With nothing in flight no reply can come: the replay has gone another way.
        if (http.inFlight() == 0) break;
        // Servicing may just have handed out the last reply needed, so the count is tested again
        // before waiting.
        if (double(http.repliesHandedOut()) < *count) http.waitForActivity(20);
    }
    // Giving up is not an error: the caller sees a shortfall by comparing replies with the number
    // asked for.
    return {{"replies", http.repliesHandedOut()}, {"inFlight", http.inFlight()}};
}

json HeadlessDriver::state() {
    return sessionState(runtime_, reporters_);
}
