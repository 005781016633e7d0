/*
 * Tries three sources in turn and returns the first zone name found, with failures passed on as an
 * empty optional instead of an exception. Paths are cut down to the part after the zoneinfo
 * folder.
 */
#include "app/native/DeviceTimeZone.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view ZONEINFO = "zoneinfo/";
const std::filesystem::path ZONEINFO_ROOT = "/usr/share/zoneinfo";

// "…/zoneinfo/Europe/Lisbon" gives "Europe/Lisbon".
std::optional<std::string> zoneOfPath(const std::string& path) {
    // In "/usr/share/zoneinfo/Europe/Lisbon" the match is at 11 and 9 long, so the name starts at
    // 20. A path that ends there gives none.
    std::size_t at = path.rfind(ZONEINFO);
    if (at == std::string::npos || at + ZONEINFO.size() >= path.size()) return std::nullopt;
    return path.substr(at + ZONEINFO.size());
}

// TZ holds a zone name, a zone file, or a rule text such as "CET-1CEST" that names no zone.
std::optional<std::string> zoneOfTzVariable() {
    const char* tz = std::getenv("TZ");
    if (!tz) return std::nullopt;
    std::string value = tz;
    if (!value.empty() && value[0] == ':') value.erase(0, 1);
    if (value.empty()) return std::nullopt;
    if (value[0] == '/') return zoneOfPath(value);
    std::error_code ec;
    // Refusing ".." keeps the lookup inside the zoneinfo folder; a rule text normally has no file
    // there, so the next source is asked.
    if (value.find("..") != std::string::npos ||
        !std::filesystem::is_regular_file(ZONEINFO_ROOT / value, ec)) {
        return std::nullopt;
    }
    return value;
}

// Where /etc/localtime is a plain file, read_symlink reports an error and the text file decides.
std::optional<std::string> zoneOfLocaltimeLink() {
    std::error_code ec;
    std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", ec);
    if (ec) return std::nullopt;
    return zoneOfPath(target.string());
}

std::optional<std::string> zoneOfTimezoneFile() {
    std::ifstream in("/etc/timezone");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    std::size_t end = line.find_last_not_of(" \t\r");
    if (end == std::string::npos) return std::nullopt;
    return line.substr(0, end + 1);
}

}  // namespace

std::optional<std::string> deviceTimeZone() {
    if (auto zone = zoneOfTzVariable()) return zone;
    if (auto zone = zoneOfLocaltimeLink()) return zone;
    return zoneOfTimezoneFile();
}
