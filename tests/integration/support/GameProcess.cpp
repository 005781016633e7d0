/*
 * Runs the game as a child with pipes on its standard input and output and its error stream in a
 * log file. Commands and answers are single lines, exchanged strictly in turn by send. The exit
 * code is recorded only in running(), which collects the ended child; quit and the destructor
 * reach it through waitForExit.
 */
#include "support/GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

GameProcess::GameProcess(const std::string& executable, const std::vector<std::string>& arguments,
                         std::string logFile)
    : logFile_(std::move(logFile)) {
    int input[2];
    int output[2];
    // When a pipe cannot be made, pid_ stays -1, so started() is false and the other calls return
    // at once.
    if (pipe(input) != 0) return;
    if (pipe(output) != 0) {
        close(input[0]);
        close(input[1]);
        return;
    }
    // argv points into these strings, so they must not change or go away before execv. Building
    // them before the fork spares the child any allocation for them.
    std::vector<std::string> words = {executable, "--headless"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        const int log = open(logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) dup2(log, STDERR_FILENO);
        // If the child kept the write end of its own input, it would never see end of file there.
        for (const int fd : {input[0], input[1], output[0], output[1], log}) close(fd);
        execv(argv[0], argv.data());
        // _exit skips the exit handlers and the buffered output that the child copied from the
        // test process.
        _exit(127);
    }
    close(input[0]);
    // With this end left open here, reading would not report end of file after the game has gone.
    close(output[1]);
    toGame_ = input[1];
    fromGame_ = output[0];
    if (pid_ < 0) {
        close(toGame_);
        close(fromGame_);
        toGame_ = fromGame_ = -1;
    }
}

GameProcess::~GameProcess() {
    if (started() && !exitCode_) {
        quit();
        // Still no exit code means quit timed out, so the child is killed and then collected.
        if (!exitCode_) {
            kill(pid_, SIGKILL);
            waitForExit(std::chrono::seconds(5));
        }
    }
    if (toGame_ >= 0) close(toGame_);
    if (fromGame_ >= 0) close(fromGame_);
}

std::optional<nlohmann::json> GameProcess::send(const std::string& command,
                                                std::chrono::milliseconds wait) {
    if (toGame_ < 0) return std::nullopt;
    const std::string line = command + "\n";
    // A program that already left closes the pipe; that must not end the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    if (write(toGame_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        return std::nullopt;
    }
    const std::optional<std::string> answer = readLine(wait);
    if (!answer) return std::nullopt;
    nlohmann::json parsed = nlohmann::json::parse(*answer, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

std::optional<std::string> GameProcess::readLine(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Looks in the buffer first, since one read can bring several lines or just part of one;
        // the rest is kept for the next call.
        const std::size_t end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd fd{fromGame_, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t got = read(fromGame_, chunk, sizeof(chunk));
        if (got <= 0) return std::nullopt;
        buffered_.append(chunk, static_cast<std::size_t>(got));
    }
}

int GameProcess::quit() {
    if (!started()) return -1;
    // A collected child must not be waited for again, so a repeated quit returns the stored code.
    if (exitCode_) return *exitCode_;
    if (toGame_ >= 0) {
        const std::string line = "quit\n";
        signal(SIGPIPE, SIG_IGN);
        [[maybe_unused]] const ssize_t written = write(toGame_, line.data(), line.size());
        close(toGame_);
        toGame_ = -1;
    }
    return waitForExit(std::chrono::seconds(30));
}

bool GameProcess::running() {
    if (!started() || exitCode_) return false;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0) return true;
    // An end by signal counts as -1, as does a failed wait.
    exitCode_ = done == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

int GameProcess::waitForExit(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (running()) {
        // Leaves exitCode_ unset, which tells the destructor that the child is still there.
        if (std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return exitCode_.value_or(-1);
}

std::string GameProcess::log() const {
    std::ifstream in(logFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
