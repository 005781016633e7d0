/*
 * Parses the command line in one pass over the arguments, then applies the checks that need all of
 * them. Options that take a value fetch it through one lambda, which also moves the loop on. The
 * first error stops the parse with its text set and no options returned. A headless script's
 * recorded seed and clock are filled in last, because the command line has priority over them.
 */
#include "app/ProgramOptions.h"

#include <charconv>
#include <cstring>

#include "app/RecordedStart.h"

namespace {

// The recorded start of a headless script, where the command line leaves it open; a seed the
// command line gives that differs is refused by the driver at the script's `seed` line.
bool takeRecordedStart(ProgramOptions& o, std::string& error) {
    // An empty script means standard input, whose first lines cannot be read ahead here without
    // taking them from the driver.
    if (!o.headless || o.script.empty()) return true;
    auto start = RecordedStart::read(o.script, error);
    if (!start) return false;
    if (start->seed && !o.seedGiven) {
        o.seed = *start->seed;
        // From here on a recorded seed counts as given, just like one from the command line.
        o.seedGiven = true;
    }
    if (start->unixTime && !o.unixTime) o.unixTime = start->unixTime;
    return true;
}

}  // namespace

std::optional<ProgramOptions> ProgramOptions::parse(int argc, char** argv, std::string& error) {
    ProgramOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Captures i by reference, so taking a value also skips it in the loop. The next word is
        // taken whatever it looks like: "--log --headless" names a log file "--headless" and does
        // not turn headless on.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help and version only set a flag; parsing goes on, so a bad option after them still
            // gives an error.
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--record") {
            if (!value(o.recordFile)) return std::nullopt;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--window-size") {
            std::string text;
            if (!value(text)) return std::nullopt;
            o.windowSize = parseWindowSize(text);
            if (!o.windowSize) {
                error = "--window-size takes WIDTHxHEIGHT, each from " +
                        std::to_string(kSmallestWindowSide) + " to " +
                        std::to_string(kLargestWindowSide) + ", not " + text;
                return std::nullopt;
            }
        } else if (arg == "--test-stage") {
            o.testStage = true;
        } else if (arg == "--content") {
            if (!value(o.contentDir)) return std::nullopt;
        } else if (arg == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (arg == "--log") {
            if (!value(o.logFile)) return std::nullopt;
        } else if (arg == "--settings") {
            if (!value(o.settingsFile)) return std::nullopt;
        } else if (arg == "--platform") {
            if (!value(o.platform)) return std::nullopt;
            // Checked here so that the rest of the program meets only these three names, the
            // default being one of them.
            if (o.platform != "desktop" && o.platform != "ios" && o.platform != "android") {
                error = "--platform takes desktop, ios or android, not " + o.platform;
                return std::nullopt;
            }
        } else if (arg == "--window-shot") {
            if (!value(o.windowShot)) return std::nullopt;
        } else if (arg == "--unixtime") {
            std::string text;
            if (!value(text)) return std::nullopt;
            double seconds = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            // The second test demands that the whole text was used: "12s" parses as 12 but stops
            // at the "s" and is refused. An empty text fails the first test.
            if (ec != std::errc() || end != text.data() + text.size()) {
                error = "--unixtime takes seconds, not " + text;
                return std::nullopt;
            }
            o.unixTime = seconds;
        } else if (arg == "--seed" || arg == "--quit-after-frames") {
            std::string text;
            if (!value(text)) return std::nullopt;
            // Both options are unsigned 64-bit numbers and share one parse. A minus sign is
            // refused for an unsigned target, and a number too large for 64 bits comes back as an
            // error rather than wrapped.
            std::uint64_t& target = arg == "--seed" ? o.seed : o.quitAfterFrames;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), target);
            if (ec != std::errc() || end != text.data() + text.size()) {
                error = arg + " takes a whole number, not " + text;
                return std::nullopt;
            }
            // Zero is a valid seed, so the value alone could not tell "--seed 0" from no seed at
            // all.
            if (arg == "--seed") o.seedGiven = true;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // Tested after the loop so that the two options may come in either order.
    if (o.headless && !o.recordFile.empty()) {
        error = "--record writes down a window session; a headless script already is one";
        return std::nullopt;
    }
    // Has to follow the loop, since it depends on the final headless, script and seedGiven.
    if (!takeRecordedStart(o, error)) return std::nullopt;
    return o;
}

const char* ProgramOptions::usage() {
    return "usage: zpcat [--headless [--script FILE] [--unixtime S] | --record FILE] [--seed N]\n"
           "             [--data-dir DIR]\n"
           "             [--log FILE] [--content DIR | --test-stage]\n"
           "             [--platform desktop|ios|android]\n"
           "             [--settings FILE] [--quit-after-frames N] [--window-shot FILE]\n"
           "             [--fullscreen] [--window-size WIDTHxHEIGHT]\n"
           "       zpcat --version\n";
}
