#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/WindowSize.h"

// What the command line asks of the program.
struct ProgramOptions {
    bool headless = false;
    std::string script;  // empty: read driver commands from standard input
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    // With --headless: the wall clock's Unix time at start-up (otherwise 0), so that the game's
    // first reads of the time already see it.
    std::optional<double> unixTime;
    std::string logFile;
    std::string platform = "desktop";  // desktop, ios or android
    // A settings file used instead of the one compiled in; empty: the compiled-in one.
    std::string settingsFile;
    // The authored content folder; empty: the source tree's content/.
    std::string contentDir;
    // Shows the built-in test stage instead of the authored content.
    bool testStage = false;
    bool help = false;
    bool version = false;
    // A window session is written down as a driver script into this file; empty: not recorded.
    std::string recordFile;
    // For checks of the window path: quit after N frames and save what the window shows.
    std::uint64_t quitAfterFrames = 0;
    std::string windowShot;
    // The window's size and fullscreen choice at start; they win over what the window remembers.
    std::optional<WindowSize> windowSize;
    bool fullscreen = false;

    // Nullopt with an error text for a bad command line. The seed and the wall clock that a
    // headless script's first lines record count where the command line gives none.
    static std::optional<ProgramOptions> parse(int argc, char** argv, std::string& error);
    static const char* usage();
};
