/*
 * Turns settings text into a ZPSettings and holds the one in force. fromFile reads a file and
 * passes its text to fromJsonText, which takes the members one after another through readBackend
 * and readText and stops at the first bad one, with the reason in `error`. A caller gets a
 * complete set or nullopt, never a half-filled one. current and replace work on one static object,
 * filled from the built-in text on first use.
 */
#include "game/ZPSettings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <utility>

#include "game/ZPSettingsBuiltIn.h"
#include "platform/app/Log.h"
#include "platform/codec/BoundedJson.h"

using nlohmann::json;

namespace {

bool hasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, the bytes of non-ASCII UTF-8 letters are negative and would pass
        // as below 0x20 without the cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// Copies one text member; false with the member's dotted name in `error` otherwise. Values go
// into request headers and addresses, where a line break would start a header of its own.
bool readText(const json& object, const std::string& parent, const char* member, std::string& out,
              std::string& error) {
    // Member "appId" of "production" is reported as "production.appId"; a top-level member has an
    // empty parent and keeps its bare name.
    const std::string name = parent.empty() ? member : parent + "." + member;
    // The order matters: operator[] on a const object must not be asked for a member that is
    // absent.
    if (!object.is_object() || !object.contains(member) || !object[member].is_string()) {
        error = "'" + name + "' must be a text";
        return false;
    }
    // `out` is already written when the next check refuses the text, so callers must drop it on
    // false; fromJsonText drops the whole set.
    out = object[member].get<std::string>();
    if (hasControlCharacter(out)) {
        error = "'" + name + "' must not hold line breaks or other control characters";
        return false;
    }
    return true;
}

std::string lowerCase(std::string text) {
    // std::tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The host of an http or https address, as a client reaches it: after any user name, before
// any port.
std::string hostOf(const std::string& address, std::size_t authorityStart) {
    const std::size_t authorityEnd = address.find_first_of("/?#", authorityStart);
    std::string authority = address.substr(authorityStart, authorityEnd - authorityStart);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) {
        authority.erase(0, at + 1);
    }
    // An IPv6 host has colons of its own, so it is cut after the bracket: "[::1]:1337" gives
    // "[::1]". With no closing bracket, npos + 1 is 0 and the host comes out empty, which is no
    // loopback host.
    if (authority.starts_with('[')) return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

bool isLoopbackHost(const std::string& host) {
    static const std::regex ipv4Loopback(R"(127\.\d{1,3}\.\d{1,3}\.\d{1,3})");
    // regex_match needs the whole host to fit, so "127.0.0.1.example.com" is refused.
    return host == "localhost" || host == "[::1]" || std::regex_match(host, ipv4Loopback);
}

// The keys travel with every request: in the clear only to this machine.
bool readRoot(const json& set, const std::string& parent, std::string& out, std::string& error) {
    if (!readText(set, parent, "parseRoot", out, error)) return false;
    // Only the copy is lower-cased for comparing, as scheme and host ignore case; `out` keeps the
    // spelling of the file.
    const std::string lower = lowerCase(out);
    if (lower.starts_with("https://")) return true;
    if (lower.starts_with("http://") && isLoopbackHost(hostOf(lower, 7))) return true;
    error = "'" + parent + ".parseRoot' must be an https address, or http on this machine";
    return false;
}

bool readBackend(const json& root, const char* member, ZPBackendSettings& out, std::string& error) {
    // A missing set becomes a JSON null, which readText refuses as not being an object, so the
    // error names "production.parseRoot" without a check here.
    const json& set = root.contains(member) ? root[member] : json();
    return readRoot(set, member, out.parseRoot, error) &&
           readText(set, member, "appId", out.appId, error) &&
           readText(set, member, "restKey", out.restKey, error);
}

ZPSettings& settingsInForce() {
    // Runs once, on the first call. Unusable built-in text is logged and leaves every member empty
    // instead of stopping the game.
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
    json root = platform::parseBoundedJson(text);
    // A parse failure arrives as a discarded value, not as an exception.
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    ZPSettings s;
    const json& affixes = root.contains("keyAffixes") ? root["keyAffixes"] : json();
    // && ends the chain at the first failure, so `error` describes the first bad member in this
    // order.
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
    // The path goes in front of the reason, so the user can tell which file was refused.
    if (!settings) error = file.string() + ": " + error;
    return settings;
}

const ZPSettings& ZPSettings::current() {
    return settingsInForce();
}

void ZPSettings::replace(ZPSettings settings) {
    // Assigns into the same object, so references handed out by current() earlier see the new
    // values, while pointers into its old strings do not survive.
    settingsInForce() = std::move(settings);
}
