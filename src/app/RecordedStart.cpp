/*
 * Reads the opening lines of a driver script ahead of the run and collects the version, seed and
 * clock they name. It stops at the first line of another kind, and leaves comparing the values to
 * its callers.
 */
#include "app/RecordedStart.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {

template <typename Number>
bool parseWhole(const std::string& text, Number& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<RecordedStart> RecordedStart::read(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the script " + file;
        return std::nullopt;
    }
    RecordedStart start;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string command, value, rest;
        words >> command >> value >> rest;
        // Blank lines and comments are passed over without ending the opening lines.
        if (command.empty() || command[0] == '#') continue;
        // Exactly one value is wanted. "seed 5 6" puts 6 into rest, so the line counts as another
        // command and ends the reading without an error; "seed x" is an error.
        const bool single = !value.empty() && rest.empty();
        if (command == "version" && single) {
            start.version = value;
        } else if (command == "seed" && single) {
            std::uint64_t seed = 0;
            if (!parseWhole(value, seed)) {
                error = file + ": seed takes a whole number, not " + value;
                return std::nullopt;
            }
            start.seed = seed;
        } else if (command == "unixtime" && single) {
            double seconds = 0;
            if (!parseWhole(value, seconds)) {
                error = file + ": unixtime takes seconds, not " + value;
                return std::nullopt;
            }
            start.unixTime = seconds;
        } else {
            // A seed or clock after this point belongs to the running script and does not affect
            // the start.
            break;
        }
    }
    return start;
}
