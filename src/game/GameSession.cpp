/*
 * Holds the pointer to the one live GameSession and asserts the rules of its lifetime. The Current
 * member sets the pointer as construction begins and clears it after the other members are gone,
 * while current() and exists() read it. The manager headers are included because destroying the
 * unique_ptr slots needs complete types.
 */
#include "game/GameSession.h"

#include <cassert>

#include "ZPGooglePlayServices/ZPGooglePlayServices.h"
#include "ZPUtilityMobile/ZPUtilityMobile.h"
#include "android/ZPPushNotificationManager_Android.h"
#include "common/MyEventBroadcuster.h"
#include "common/NativeApplicationManager.h"
#include "common/ios/GameCenterManager.h"
#include "game/ZPBitmapFonts.h"
#include "game/ZPConsumableItemsManager.h"
#include "game/ZPGamePowers.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPHomePageManager.h"
#include "game/ZPHowToPlayManager.h"
#include "game/ZPSettingsManager.h"
#include "game/ZPThemeManager.h"
#include "ios/ZPPushNotificationManager_iOS.h"
#include "platform/app/Runtime.h"
#include "utility/ZPGoogleAnalytics.h"
#include "utility/ZPParseUtils.h"

namespace {

GameSession* currentSession = nullptr;

}  // namespace

GameSession::Current::Current(GameSession* session) {
    assert(!currentSession && "one game session at a time");
    currentSession = session;
}

GameSession::Current::~Current() {
    currentSession = nullptr;
}

GameSession::GameSession(platform::Runtime& runtime) : current_(this), runtime_(runtime) {
    assert(&platform::Runtime::current() == &runtime && "a session stands on the current runtime");
}

// The body runs before any member is destroyed, so the runtime is checked while the slots that
// depend on it are still whole.
GameSession::~GameSession() {
    // The Parse client cancels its requests on this runtime's HTTP client as it goes.
    assert(platform::Runtime::exists() && &platform::Runtime::current() == &runtime_ &&
           "a session goes before its runtime");
}

GameSession& GameSession::current() {
    // Callers that may run without a session ask exists() first.
    assert(currentSession && "no game session");
    return *currentSession;
}

bool GameSession::exists() {
    return currentSession != nullptr;
}
