// A program run as a child process with its standard streams piped to the benchmark, for timing
// the real program from the outside.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace bench {

class ChildProgram {
public:
    // Starts the program (argv[0] a path) with the benchmark's environment.
    explicit ChildProgram(const std::vector<std::string>& argv);
    // Kills a child still running.
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    int output() const { return out_; }
    int log() const { return err_; }

    bool writeInput(const std::string& text);
    void closeInput();
    // Reads both streams until a line of the one given holds the marker; false, with what was
    // wrong, when the child ends or ten seconds pass first.
    bool waitForLine(int stream, const std::string& marker, std::string& error);
    // Reads both streams until the given one ends.
    void waitForEnd(int stream);
    void signal(int number) const;
    // Reads both streams to their end and reaps the child; the processor time it used, in ms.
    double wait();

private:
    // Reads what is there on either stream (waiting up to timeoutMs); false once both ended.
    bool pump(int timeoutMs);

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string outText_, errText_;
    bool outEnded_ = false, errEnded_ = false;
};

inline double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace bench
