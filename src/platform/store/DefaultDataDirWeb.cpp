#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/store/DefaultDataDir.h"

// The web half: the folder PersistentFolderWeb.js keeps in IndexedDB.
namespace {

// NOLINTBEGIN: Emscripten's macro defines a JavaScript function body.
EM_JS(char*, storeFolder, (), { return allocateUTF8(Module['zpStoreFolder']); });
// NOLINTEND

}  // namespace

namespace platform {

std::optional<std::filesystem::path> defaultDataDir() {
    char* folder = storeFolder();
    std::filesystem::path path(folder);
    std::free(folder);  // NOLINT(cppcoreguidelines-no-malloc): allocated by the JavaScript side
    return path;
}

}  // namespace platform
