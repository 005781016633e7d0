#pragma once

#include <sys/types.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// The game program run headless as a child process, given driver commands one at a time, so a
// test can change the world around it between two commands.
class GameProcess {
public:
    // Runs the program with these arguments after --headless; its log goes to logFile.
    GameProcess(const std::string& executable, const std::vector<std::string>& arguments,
                std::string logFile);
    // Quits the program if it still runs.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The answer to one command; none when the program gave none within the time.
    std::optional<nlohmann::json> send(const std::string& command,
                                       std::chrono::milliseconds wait = std::chrono::seconds(30));
    // Sends quit and waits for the end; the exit code, or -1 when it did not end normally.
    int quit();
    bool running();
    std::string log() const;

private:
    std::optional<std::string> readLine(std::chrono::milliseconds wait);
    int waitForExit(std::chrono::milliseconds wait);

    pid_t pid_ = -1;
    int toGame_ = -1;
    int fromGame_ = -1;
    std::string buffered_;
    std::string logFile_;
    std::optional<int> exitCode_;
};
