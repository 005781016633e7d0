#include "platform/store/StoreFileLoader.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "platform/app/Log.h"

namespace platform {

namespace {

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

// Why the file is unusable, or nullopt when `parsed` is the store.
std::optional<std::string> problemWith(const std::optional<std::string>& text,
                                       const nlohmann::json& parsed) {
    if (!text) return "it cannot be read";
    if (parsed.is_discarded()) return "it is not valid JSON";
    if (!parsed.is_object()) return "it does not hold a JSON object";
    return std::nullopt;
}

std::filesystem::path freeAsideName(const std::filesystem::path& file) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    std::filesystem::path base = file;
    base += ".corrupt-";
    base += std::to_string(seconds);
    std::filesystem::path aside = base;
    std::error_code ec;
    for (int copy = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec));
         ++copy) {
        aside = base;
        aside += '-';
        aside += std::to_string(copy);
    }
    return aside;
}

}  // namespace

nlohmann::json loadStoreFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        return nlohmann::json::object();
    }
    const std::optional<std::string> text = readWholeFile(file);
    nlohmann::json parsed =
        text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nullptr);
    const std::optional<std::string> problem = problemWith(text, parsed);
    if (!problem) return parsed;

    const std::filesystem::path aside = freeAsideName(file);
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        log("store: " + file.string() + " is unusable (" + *problem +
            ") and cannot be moved aside (" + ec.message() + "); starting empty");
    } else {
        log("store: " + file.string() + " is unusable (" + *problem + "); moved it to " +
            aside.string() + " and starting empty");
    }
    return nlohmann::json::object();
}

}  // namespace platform
