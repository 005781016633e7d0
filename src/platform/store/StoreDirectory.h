#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/store/Store.h"

namespace platform {

class StoreWriter;

// The folder that holds the stores, and the background writer that saves them. Opening the
// same name twice gives the same Store. Use from the game thread only.
class StoreDirectory {
public:
    explicit StoreDirectory(std::filesystem::path dir);
    // Waits until every queued save is on disk.
    ~StoreDirectory();
    StoreDirectory(const StoreDirectory&) = delete;
    StoreDirectory& operator=(const StoreDirectory&) = delete;

    // Null when the name is not a plain file name (letters, digits, '_', '-', '.'; not starting
    // with '.').
    std::shared_ptr<Store> open(const std::string& name);

    // Logs the saves that failed since the last poll() or drain(); false if there were any.
    // Called by the main loop between frames.
    bool poll();
    // Blocks until every queued save is written, then reports like poll().
    bool drain();

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::shared_ptr<StoreWriter> writer_;
    std::map<std::string, std::shared_ptr<Store>> stores_;
};

}  // namespace platform
