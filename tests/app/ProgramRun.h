#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Runs the program with arguments and a driver script, as a test would from a shell.
struct ProgramRun {
    int exitCode = -1;
    std::vector<nlohmann::json> answers;  // one per line of standard output
    std::string log;                      // standard error

    static ProgramRun headless(const std::vector<std::string>& commands,
                               const std::vector<std::string>& extraArgs = {});
    static ProgramRun command(const std::string& shellCommand);
};

// A folder of its own for one test, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
