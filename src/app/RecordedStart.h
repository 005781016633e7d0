#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What a recorded session's script says about how it started, from its first lines (`version`,
// `seed` and `unixtime`, before any other command): the start-up itself must already run with
// that seed and wall clock.
struct RecordedStart {
    std::optional<std::string> version;
    std::optional<std::uint64_t> seed;
    std::optional<double> unixTime;

    // Nullopt with an error text when the file cannot be read or a first line is malformed.
    static std::optional<RecordedStart> read(const std::string& file, std::string& error);
};
