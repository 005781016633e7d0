// The store loader on any bytes a save file may hold: it never crashes, hangs or throws, always
// gives a JSON object, and what it keeps can be saved again.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/Log.h"
#include "platform/store/StoreFileLoader.h"

namespace {

const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zpcat-fuzz-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) abort();
        platform::setLogSink([](const std::string&) {});
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = scratchFolder();
    const std::filesystem::path file = folder / "game.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const platform::LoadedStore loaded = platform::loadStoreFile(file);
    if (!loaded.data.is_object() || !loaded.writable) abort();
    // What a flush does with the values.
    const std::string saved =
        loaded.data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (saved.empty()) abort();

    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
    return 0;
}
