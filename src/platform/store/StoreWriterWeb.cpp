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
EM_JS(void, persistStoreFolder, (), { Module['zpPersistStoreFolder'](); });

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
    std::string error;
    if (!replaceFileAtomically(file, contents, error)) {
        failures_.push_back("store: " + error);
        return;
    }
    persistStoreFolder();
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
