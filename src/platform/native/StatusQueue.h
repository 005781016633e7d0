#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class ExtensionContext;

// Status reports waiting for the game thread. Any thread may push; the game thread takes.
class StatusQueue {
public:
    struct Entry {
        std::weak_ptr<ExtensionContext> context;
        std::string code;
        std::string level;
    };

    void push(Entry entry);
    // Everything pushed so far, oldest first; the queue is left empty.
    std::vector<Entry> takeAll();

private:
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace platform
