#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// One set of backend credentials and the REST root they belong to. The game holds no master
// key: what needs one runs on the backend. A "masterKey" member of an older file is ignored.
struct ZPBackendSettings {
    std::string parseRoot;
    std::string appId;
    std::string restKey;
};

// The game's fixed configuration: backend credentials, service ids and the affixes of the
// installation-bound keys. The build compiles a settings file in; `--settings FILE` replaces it
// for one run. The REST key is never written to a log.
class ZPSettings {
public:
    ZPBackendSettings production;
    ZPBackendSettings development;
    std::string analyticsTrackingId;
    std::string iosLeaderboardId;
    std::string pushSenderId;
    // The three affixes of the installation-bound keys, one per owner.
    std::string consumableItemsKeyAffix;
    std::string themeKeyAffix;
    std::string treasureGiftKeyAffix;

    // Nullopt with the reason (naming the member, never its value) when the text is not a
    // settings object with every member a text.
    static std::optional<ZPSettings> fromJsonText(std::string_view text, std::string& error);
    static std::optional<ZPSettings> fromFile(const std::filesystem::path& file,
                                              std::string& error);

    // The settings in force: the compiled-in ones unless replaced.
    static const ZPSettings& current();
    static void replace(ZPSettings settings);
};
