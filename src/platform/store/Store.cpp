#include "platform/store/Store.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/app/Log.h"
#include "platform/store/PrivateDirectory.h"
#include "platform/store/StoreWriter.h"

namespace platform {

Store::Store(std::filesystem::path file, nlohmann::json data, std::shared_ptr<StoreWriter> writer,
             bool writable)
    : file_(std::move(file)),
      data_(std::make_unique<nlohmann::json>(std::move(data))),
      writer_(std::move(writer)),
      writable_(writable) {}

Store::~Store() = default;

bool Store::flush() {
    // Said once, when the file was found unreadable.
    if (!writable_) return false;
    if (!data_->is_object()) {
        log("store: not saving " + file_.string() + ": its values are not a JSON object");
        return false;
    }
    std::string error;
    if (!makePrivateDirectories(file_.parent_path(), error)) {
        log("store: not saving " + file_.string() + ": " + error);
        return false;
    }
    // Text from the game may hold broken UTF-8; save it with replacement characters rather than
    // lose the whole store.
    writer_->submit(file_, data_->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return true;
}

}  // namespace platform
