#include "game/ZPSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "game/ZPSettingsBuiltIn.h"
#include "platform/app/Log.h"

using nlohmann::json;

namespace {

// Copies one text member; false with the member's dotted name in `error` otherwise.
bool readText(const json& object, const std::string& parent, const char* member, std::string& out,
              std::string& error) {
    const std::string name = parent.empty() ? member : parent + "." + member;
    if (!object.is_object() || !object.contains(member) || !object[member].is_string()) {
        error = "'" + name + "' must be a text";
        return false;
    }
    out = object[member].get<std::string>();
    return true;
}

bool readBackend(const json& root, const char* member, ZPBackendSettings& out, std::string& error) {
    const json& set = root.contains(member) ? root[member] : json();
    return readText(set, member, "parseRoot", out.parseRoot, error) &&
           readText(set, member, "appId", out.appId, error) &&
           readText(set, member, "restKey", out.restKey, error) &&
           readText(set, member, "masterKey", out.masterKey, error);
}

ZPSettings& settingsInForce() {
    static ZPSettings settings = [] {
        std::string error;
        auto builtIn = ZPSettings::fromJsonText(zpBuiltInSettingsText(), error);
        if (!builtIn) {
            platform::log("ZPSettings: the built-in settings are unusable: " + error);
            return ZPSettings{};
        }
        return *builtIn;
    }();
    return settings;
}

}  // namespace

std::optional<ZPSettings> ZPSettings::fromJsonText(std::string_view text, std::string& error) {
    // No exceptions, and no echo of the text: a parse error message would quote the keys.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    ZPSettings s;
    const json& affixes = root.contains("keyAffixes") ? root["keyAffixes"] : json();
    bool ok = readBackend(root, "production", s.production, error) &&
              readBackend(root, "development", s.development, error) &&
              readText(root, "", "analyticsTrackingId", s.analyticsTrackingId, error) &&
              readText(root, "", "iosLeaderboardId", s.iosLeaderboardId, error) &&
              readText(root, "", "pushSenderId", s.pushSenderId, error) &&
              readText(affixes, "keyAffixes", "affix1", s.consumableItemsKeyAffix, error) &&
              readText(affixes, "keyAffixes", "affix2", s.themeKeyAffix, error) &&
              readText(affixes, "keyAffixes", "affix3", s.treasureGiftKeyAffix, error);
    if (!ok) return std::nullopt;
    return s;
}

std::optional<ZPSettings> ZPSettings::fromFile(const std::filesystem::path& file,
                                               std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto settings = fromJsonText(text.str(), error);
    if (!settings) error = file.string() + ": " + error;
    return settings;
}

const ZPSettings& ZPSettings::current() {
    return settingsInForce();
}

void ZPSettings::replace(ZPSettings settings) {
    settingsInForce() = std::move(settings);
}
