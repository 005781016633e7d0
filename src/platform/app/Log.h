#pragma once

#include <functional>
#include <string>

namespace platform {

// One line of diagnostics, without a trailing newline. Safe to call from any thread; the sink
// is called with one line at a time and must not log itself.
void log(const std::string& line);

// Replaces where log lines go (default: standard error). An empty function restores the default.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace platform
