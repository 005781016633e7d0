/*
 * Spawns a program with three pipes as its standard streams, feeds its input, collects its output
 * and log text, and measures the processor time it used. The waiting methods go through pump,
 * which reads both output pipes into outText_ and errText_, so a child filling one pipe does not
 * stall while the caller waits on the other. A negative pid_ stands for a child that did not start
 * or was already reaped, and a negative descriptor for a pipe that is not open. A child that reads
 * its input to the end needs closeInput before waitForEnd or wait.
 */
#include "ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

extern char** environ;

namespace bench {

namespace {

constexpr int kWaitMs = 10000;

}  // namespace

ChildProgram::ChildProgram(const std::vector<std::string>& argv) {
    std::array<int, 2> in{}, out{}, err{};
    if (pipe2(in.data(), O_CLOEXEC) != 0 || pipe2(out.data(), O_CLOEXEC) != 0 ||
        pipe2(err.data(), O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the child's 0, 1 and 2, while the original pipe ends close at
    // exec. The child thus holds no copy of in[1], and closing in_ on this side gives it the end
    // of its input.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child alone may hold these ends from here on: with out[1] or err[1] still open in this
    // process, reads of out_ and err_ would not reach their end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    // A child that quits before reading its input must not end the benchmark.
    ::signal(SIGPIPE, SIG_IGN);
}

ChildProgram::~ChildProgram() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, out_, err_}) {
        if (fd >= 0) close(fd);
    }
}

bool ChildProgram::writeInput(const std::string& text) {
    return in_ >= 0 && write(in_, text.data(), text.size()) == ssize_t(text.size());
}

void ChildProgram::closeInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
}

bool ChildProgram::pump(int timeoutMs) {
    // poll skips entries with a negative descriptor, so a stream that has ended no longer wakes
    // it.
    std::array<pollfd, 2> fds{
        {{outEnded_ ? -1 : out_, POLLIN, 0}, {errEnded_ ? -1 : err_, POLLIN, 0}}};
    if (outEnded_ && errEnded_) return false;
    if (poll(fds.data(), fds.size(), timeoutMs) <= 0) return true;
    std::array<char, 4096> buffer{};
    auto drain = [&](const pollfd& p, std::string& text, bool& ended) {
        // A hangup is read like data, because bytes may still be waiting in the pipe; the end
        // shows only when read returns 0.
        if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) return;
        ssize_t n = read(p.fd, buffer.data(), buffer.size());
        if (n <= 0) {
            ended = true;
        } else {
            text.append(buffer.data(), std::size_t(n));
        }
    };
    drain(fds[0], outText_, outEnded_);
    drain(fds[1], errText_, errEnded_);
    return true;
}

bool ChildProgram::waitForLine(int stream, const std::string& marker, std::string& error) {
    if (pid_ < 0) {
        error = "the program did not start";
        return false;
    }
    const std::string& text = stream == out_ ? outText_ : errText_;
    const bool& ended = stream == out_ ? outEnded_ : errEnded_;
    auto start = std::chrono::steady_clock::now();
    std::size_t searched = 0;
    while (millisecondsSince(start) < kWaitMs) {
        std::size_t found = text.find(marker, searched);
        if (found != std::string::npos && text.find('\n', found) != std::string::npos) return true;
        searched = text.size() > marker.size() ? text.size() - marker.size() : 0;
        if (ended) {
            error = "it ended; its log: " + errText_;
            return false;
        }
        pump(kWaitMs);
    }
    error = "it took longer than ten seconds; its log: " + errText_;
    return false;
}

void ChildProgram::waitForEnd(int stream) {
    const bool& ended = stream == out_ ? outEnded_ : errEnded_;
    auto start = std::chrono::steady_clock::now();
    while (!ended && millisecondsSince(start) < kWaitMs) pump(kWaitMs);
}

void ChildProgram::signal(int number) const {
    if (pid_ > 0) kill(pid_, number);
}

double ChildProgram::wait() {
    auto start = std::chrono::steady_clock::now();
    while (pump(kWaitMs) && millisecondsSince(start) < kWaitMs) {
    }
    if (pid_ < 0) return 0;
    int status = 0;
    rusage usage{};
    wait4(pid_, &status, 0, &usage);
    // Once reaped, the number may go to another process, so neither signal nor the destructor may
    // use it again.
    pid_ = -1;
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace bench
