#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace platform {

class StoreWriter;

// One named set of saved values, held in memory as a JSON object and saved as
// "<data dir>/<name>.json". Obtain stores from a StoreDirectory.
class Store {
public:
    // A store that is not `writable` keeps its values in memory only: its file is there but
    // could not be read, and saving over it would lose it.
    Store(std::filesystem::path file, nlohmann::json data, std::shared_ptr<StoreWriter> writer,
          bool writable = true);
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store();

    nlohmann::json& data() { return *data_; }
    const nlohmann::json& data() const { return *data_; }

    // Queues the current values for saving and returns at once. False when they cannot be saved:
    // the store is not writable, the folder cannot be created or the values are no longer a
    // JSON object. Failures of the
    // write itself are reported by StoreDirectory::poll() and drain().
    bool flush();

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    // Held apart so that this header needs only the declaration of the JSON type.
    std::unique_ptr<nlohmann::json> data_;
    std::shared_ptr<StoreWriter> writer_;
    bool writable_;
};

}  // namespace platform
