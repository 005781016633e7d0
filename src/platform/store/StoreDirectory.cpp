/*
 * Hands out stores by name, loading each file on first use, and gives them one shared writer.
 * Saves fail in the background, so their errors wait in the writer until poll() or drain() logs
 * them.
 */
#include "platform/store/StoreDirectory.h"

#include <algorithm>
#include <utility>

#include "platform/app/Log.h"
#include "platform/store/StoreFileLoader.h"
#include "platform/store/StoreWriter.h"

namespace platform {

namespace {

bool isPlainName(const std::string& name) {
    auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    };
    // With no slash and no leading dot a name cannot leave dir_: "a.b" passes, "../a" and "a/b" do
    // not.
    return !name.empty() && name.front() != '.' && std::all_of(name.begin(), name.end(), allowed);
}

}  // namespace

StoreDirectory::StoreDirectory(std::filesystem::path dir)
    : dir_(std::move(dir)), writer_(std::make_shared<StoreWriter>()) {}

StoreDirectory::~StoreDirectory() {
    drain();
}

std::shared_ptr<Store> StoreDirectory::open(const std::string& name) {
    if (!isPlainName(name)) return nullptr;
    // A new name inserts a null entry, filled through this reference.
    std::shared_ptr<Store>& store = stores_[name];
    if (!store) {
        std::filesystem::path file = dir_ / (name + ".json");
        LoadedStore loaded = loadStoreFile(file);
        store = std::make_shared<Store>(std::move(file), std::move(loaded.data), writer_,
                                        loaded.writable);
    }
    return store;
}

bool StoreDirectory::poll() {
    const std::vector<std::string> failures = writer_->takeFailures();
    for (const std::string& failure : failures) log(failure);
    return failures.empty();
}

bool StoreDirectory::drain() {
    // Waiting comes first, so that failures of saves still queued are reported too.
    writer_->waitIdle();
    return poll();
}

}  // namespace platform
