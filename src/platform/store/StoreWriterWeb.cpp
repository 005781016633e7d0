#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/AtomicFile.h"
#include "platform/store/StoreWriter.h"

// The web half of the store writer. A page has no thread to spare, and the stores' folder is in
// memory (PersistentFolderWeb.js), so a snapshot is written at once; the folder then goes to
// IndexedDB in the background, between frames. That write cannot be waited for: waitIdle()
// returns once the snapshots are in the folder.
namespace {

// NOLINTBEGIN: Emscripten's macro defines a JavaScript function body.
// The file's time stamp in milliseconds, -Infinity when there is no file (stat() in C++ has
// only whole seconds here).
EM_JS(double, storeFileStamp, (const char* file), {
    try {
        return FS.stat(UTF8ToString(file)).mtime.getTime();
    } catch (e) {
        return -Infinity;
    }
});

EM_JS(void, persistStoreFile, (const char* file, double stampBefore),
      { Module['zpPersistStoreFile'](UTF8ToString(file), stampBefore); });

// The failures of the IndexedDB writes since the last call, one line each, as malloc'ed text
// (null when there were none).
EM_JS(char*, takeStoreFolderFailures, (), {
    var failures = Module['zpTakeStoreFailures']();
    if (!failures.length) return 0;
    return allocateUTF8(failures.join('\n'));
});
// NOLINTEND

}  // namespace

namespace platform {

StoreWriter::StoreWriter() = default;

StoreWriter::~StoreWriter() = default;

void StoreWriter::submit(const std::filesystem::path& file, std::string contents) {
    const double stampBefore = storeFileStamp(file.c_str());
    std::string error;
    if (!replaceFileAtomically(file, contents, error)) {
        failures_.push_back("store: " + error);
        return;
    }
    persistStoreFile(file.c_str(), stampBefore);
}

void StoreWriter::waitIdle() {}

std::vector<std::string> StoreWriter::takeFailures() {
    std::vector<std::string> failures = std::exchange(failures_, {});
    if (char* text = takeStoreFolderFailures()) {
        std::string lines(text);
        std::free(text);  // NOLINT(cppcoreguidelines-no-malloc): allocated by the JavaScript side
        std::size_t start = 0;
        while (start <= lines.size()) {
            const std::size_t end = std::min(lines.find('\n', start), lines.size());
            failures.push_back(lines.substr(start, end - start));
            start = end + 1;
        }
    }
    return failures;
}

}  // namespace platform
