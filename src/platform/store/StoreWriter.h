#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Writes store snapshots to disk on its own thread so a save never stalls a frame. Only the
// newest pending snapshot per file is written; older ones it replaces are dropped.
class StoreWriter {
public:
    StoreWriter();
    // Writes everything still queued, then stops the thread.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    void submit(const std::filesystem::path& file, std::string contents);
    // Blocks until every submitted snapshot has been written or has failed.
    void waitIdle();
    // The failures since the last call, one line each.
    std::vector<std::string> takeFailures();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable idle_;
    std::map<std::filesystem::path, std::string> pending_;
    std::vector<std::string> failures_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform
