#pragma once

#include <memory>
#include <string>

#include "game/ZPGameHooks.h"
#include "game/ZPGameInitState.h"
#include "game/ZPTreasureGiftState.h"

namespace platform {
class Runtime;
}

class GameCenterManager;
class MyEventBroadcuster;
class NativeApplicationManager;
class ZPBitmapFonts;
class ZPConsumableItemsManager;
class ZPGamePowers;
class ZPGameVars;
class ZPGlobal;
class ZPGoogleAnalytics;
class ZPGooglePlayServices;
class ZPHomePageManager;
class ZPHowToPlayManager;
class ZPParseUtils;
class ZPPushNotificationManager_Android;
class ZPPushNotificationManager_iOS;
class ZPSettingsManager;
class ZPThemeManager;
class ZPUtilityMobile;

// Everything one game holds: the global object, the run's variables, every manager, the fonts,
// the Parse client and the broadcaster. The program makes one after its runtime and drops it
// before the runtime goes; a test does the same, so a fresh session is a fresh game. The
// classes' getInstance() reach their object here and make it on first use, with the arguments
// of that first call.
//
// The slots are declared in the order start-up makes their objects, and the session drops them
// in reverse, so nothing outlives what it stands on (the listeners on the broadcaster, the Parse
// client's requests on this runtime's HTTP client):
//   the broadcaster, first so that it outlives every listener; the Parse client; the global
//   object, which starts in turn the store, the fonts, analytics, the leaderboard services, the
//   application's activation, the device's details and the push notifications; then what the
//   game's start-up makes: the hooks between the rules, the powers, the item counts, the run's
//   variables, the home page with the gift, the theme manager, the weapon choice and the
//   start-up's own state; last the pages made when the player opens them (settings, how to
//   play).
class GameSession {
public:
    explicit GameSession(platform::Runtime& runtime);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The session the program or the test made; there is one at a time.
    static GameSession& current();
    static bool exists();

    platform::Runtime& runtime() const { return runtime_; }

private:
    // Marks the session current from before its first slot is made until after its last is
    // dropped, so objects that look up others while they go still find the session.
    struct Current {
        explicit Current(GameSession* session);
        ~Current();
    };
    Current current_;
    platform::Runtime& runtime_;

public:
    std::unique_ptr<MyEventBroadcuster> broadcaster;
    std::string parseRestApiRoot;
    std::unique_ptr<ZPParseUtils> parse;
    std::unique_ptr<ZPGlobal> global;
    std::unique_ptr<ZPBitmapFonts> fonts;
    std::unique_ptr<ZPGoogleAnalytics> analytics;
    std::unique_ptr<ZPGooglePlayServices> playServices;
    std::unique_ptr<GameCenterManager> gameCenter;
    std::unique_ptr<NativeApplicationManager> application;
    std::unique_ptr<ZPUtilityMobile> utilityMobile;
    std::unique_ptr<ZPPushNotificationManager_iOS> pushIos;
    std::unique_ptr<ZPPushNotificationManager_Android> pushAndroid;

    ZPGameHooks hooks;
    std::unique_ptr<ZPGamePowers> powers;
    std::unique_ptr<ZPConsumableItemsManager> items;
    std::unique_ptr<ZPGameVars> vars;
    std::unique_ptr<ZPHomePageManager> homePage;
    ZPTreasureGiftState gift;
    std::unique_ptr<ZPThemeManager> themes;
    int weaponIndex = -1;
    ZPGameInitState init;
    std::unique_ptr<ZPSettingsManager> settingsPage;
    std::unique_ptr<ZPHowToPlayManager> howToPlay;
};
