/*
 * Runs disk writes on a worker thread. submit() queues a snapshot and run() takes one at a time;
 * mutex_ guards the queue, the failures and both flags. Destruction drains the queue before
 * joining.
 */
#include "platform/store/StoreWriter.h"

#include <utility>

#include "platform/store/AtomicFile.h"

namespace platform {

// thread_ is declared last in the class, so the members run() uses exist before it starts.
StoreWriter::StoreWriter() : thread_([this] { run(); }) {}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    thread_.join();
}

void StoreWriter::submit(const std::filesystem::path& file, std::string contents) {
    {
        std::lock_guard lock(mutex_);
        pending_[file] = std::move(contents);
    }
    work_.notify_one();
}

void StoreWriter::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

std::vector<std::string> StoreWriter::takeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

void StoreWriter::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        // Tested on the queue rather than stopping_, so a stop still writes what is queued.
        if (pending_.empty()) return;  // stopping, and nothing left to save
        auto next = pending_.extract(pending_.begin());
        // The extracted snapshot is no longer in pending_, so this flag keeps waitIdle() waiting
        // for it.
        writing_ = true;
        // Unlocked during the write, so submit() need not wait for the disk.
        lock.unlock();
        std::string error;
        bool written = replaceFileAtomically(next.key(), next.mapped(), error);
        lock.lock();
        writing_ = false;
        // Recorded before idle_ is notified, so takeFailures() after waitIdle() includes it.
        if (!written) failures_.push_back("store: " + error);
        if (pending_.empty()) idle_.notify_all();
    }
}

}  // namespace platform
