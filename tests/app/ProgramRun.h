#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"

// The whole of a file; empty when it cannot be read.
std::string readAll(const std::string& path);

// Runs the program with arguments and a driver script, as a test would from a shell.
struct ProgramRun {
    int exitCode = -1;
    std::vector<nlohmann::json> answers;  // one per line of standard output
    std::string log;                      // standard error

    static ProgramRun headless(const std::vector<std::string>& commands,
                               const std::vector<std::string>& extraArgs = {});
    static ProgramRun command(const std::string& shellCommand);
};
