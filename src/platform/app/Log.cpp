#include "platform/app/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {

namespace {

void writeToStderr(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The mutex keeps lines whole when background I/O and the game thread log at once.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(const std::string&)>& sinkFunction() {
    static std::function<void(const std::string&)> sink = writeToStderr;
    return sink;
}

}  // namespace

void log(const std::string& line) {
    std::lock_guard lock(sinkMutex());
    sinkFunction()(line);
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(sinkMutex());
    sinkFunction() = sink ? std::move(sink) : writeToStderr;
}

}  // namespace platform
