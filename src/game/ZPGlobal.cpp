/*
 * Builds the session's single global object on first use, runs its start-up and plays or mutes
 * sound. getInstance puts the object in the current GameSession and then calls startUp, which sets
 * the platform flag, configures the backend client, opens the store, starts the services and ends
 * with the installation sync. That order matters: the sync reads its ids from the store, and the
 * record it may create carries the device texts. Push registration waits for the sync to succeed.
 */
#include "game/ZPGlobal.h"

#include <utility>

#include "ZPUtilityMobile/ZPUtilityMobile.h"
#include "common/NativeApplicationManager.h"
#include "game/GameSession.h"
#include "game/ZPBitmapFonts.h"
#include "game/ZPSettings.h"
#include "platform/app/Application.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/app/Log.h"
#include "platform/app/Stage.h"
#include "platform/content/ContentResources.h"
#include "platform/sound/SoundSystem.h"
#include "platform/tween/Tweener.h"
#include "utility/ZPGoogleAnalytics.h"
#include "utility/ZPParseUtils.h"

namespace {

std::unique_ptr<ZPGlobal>& theGlobal() {
    return GameSession::current().global;
}

// The stage whose root the clip is, if it is shown on one.
platform::Stage* stageOf(const std::shared_ptr<platform::Clip>& clip) {
    // Climbs to the topmost ancestor and compares it with the current stage's root. A clip that is
    // not attached there yields nullptr, and startUp then skips the NativeApplicationManager.
    if (!clip) return nullptr;
    const platform::DisplayObject* top = clip.get();
    while (top->parent()) top = top->parent();
    platform::Stage& stage = platform::current::stage();
    return stage.root().get() == top ? &stage : nullptr;
}

}  // namespace

ZPGlobal& ZPGlobal::getInstance(std::shared_ptr<platform::Clip> currentTimeline,
                                const platform::ContentResources* fontResources) {
    auto& global = theGlobal();
    if (!global) {
        // Held before the start-up runs, so the services it starts can reach the global object.
        global.reset(new ZPGlobal());
        global->startUp(std::move(currentTimeline), fontResources);
    }
    return *global;
}

bool ZPGlobal::exists() {
    // The session is tested first, because theGlobal asks for the current one.
    return GameSession::exists() && theGlobal() != nullptr;
}

ZPGlobal& ZPGlobal::createWithStoreOnlyForTests() {
    auto& global = theGlobal();
    // Replaces and destroys a global object built earlier in the session, so references to the old
    // one must not be kept across this call.
    global.reset(new ZPGlobal());
    global->initShareGameObject();
    return *global;
}

void ZPGlobal::startUp(std::shared_ptr<platform::Clip> currentTimeline,
                       const platform::ContentResources* fontResources) {
    const ZPSettings& settings = ZPSettings::current();
    const std::string& manufacturer = platform::current::application().manufacturer();

    platform::log("Running device: " + manufacturer);
    // This flag picks the leaderboard service, the device type and the push path, so it is set
    // before any of them runs. The match is case-sensitive and may sit anywhere in the text.
    isIosEnvironment = manufacturer.find("iOS") != std::string::npos;

    // The stage is looked up first, since the move on the next line empties currentTimeline.
    currentStage = stageOf(currentTimeline);
    mainTimeLine = std::move(currentTimeline);

    // Touches already arrive as individual touch points, one per finger, with no gestures.

    ZPParseUtils::setRestApiRoot(settings.production.parseRoot);
    ZPParseUtils::getInstance(settings.production.appId, settings.production.restKey);

    initShareGameObject();
    startFontRegistry(fontResources);
    ZPGoogleAnalytics::getInstance(settings.analyticsTrackingId);
    startLeaderboardService();
    if (currentStage) NativeApplicationManager::instance(*currentStage);
    readDeviceInformation();

    // The callback captures this and may run after startUp has returned. A failed sync leaves push
    // unregistered for this run.
    syncParseInstallation([this](int state) {
        if (state != ZP_INSTALLATION_SYNC_STATE_SUCCESS) return;
        if (isIos()) {
            initPushNotificationsIos();
        } else {
            initPushNotificationsAndroid();
        }
    });

    // Tweens scale about a fixed point whenever they are given one; nothing to switch on.
}

void ZPGlobal::startFontRegistry(const platform::ContentResources* fontResources) {
    if (!fontResources) {
        ZPBitmapFonts::getInstance();
        return;
    }
    // Both lambdas hold the bare pointer, so the resources must outlive any later call to them.
    ZPBitmapFonts::getInstance(
        [fontResources](const std::string& name) { return fontResources->bytes(name); },
        [fontResources](const std::string& name) { return fontResources->bitmap(name); });
}

void ZPGlobal::readDeviceInformation() {
    ZPUtilityMobile& utility = ZPUtilityMobile::getInstance();
    deviceTimezone = utility.zpGetTimezone();
    deviceAppVersion = utility.zpGetAppVersion();
    deviceLanguage = utility.zpGetDeviceLanguage();
}

void ZPGlobal::playSound(const Text& linkingSoundName, double volume, double startOffsetMs) {
    if (!linkingSoundName) return;
    // An unknown sound, or no free channel, plays nothing and the game goes on.
    platform::current::sound().play(*linkingSoundName, startOffsetMs, volume, 0);
}

void ZPGlobal::enableSound(bool enable) {
    const double volume = enable ? 1 : 0;
    // Only the audible volume fades, over 0.2. The stored state changes at once, so
    // isApplicationSoundEnabled gives the new answer before the fade ends.
    platform::current::tweens().to(platform::current::sound().globalVolumeTarget(), 0.2,
                                   {{platform::TweenProperty::Volume, volume}});
    sharedGameObj->data()[ZP_INT_SRD_OBJ_KEY_SOUND_STATE] = enable ? 1 : 0;
    sharedGameObj->flush();
}
