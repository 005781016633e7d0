/*
 * Pauses and resumes the game with the application. The manager lives in the current GameSession
 * and subscribes to the application's events when it is created; each change is applied to the
 * frame rate and volume first and then announced through MyEventBroadcuster, so listeners find the
 * new state in place. It holds the stage by reference, so the stage must outlive it.
 */
#include "common/NativeApplicationManager.h"

#include <memory>

#include "common/MyConstants.h"
#include "common/MyEventBroadcuster.h"
#include "game/GameSession.h"
#include "game/ZPGlobal.h"
#include "platform/app/Application.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/sound/SoundSystem.h"

namespace {

// Returns the session's own slot by reference, so that instance() can fill it.
std::unique_ptr<NativeApplicationManager>& theManager() {
    return GameSession::current().application;
}

}  // namespace

NativeApplicationManager& NativeApplicationManager::instance(platform::Stage& stage) {
    auto& manager = theManager();
    if (!manager) manager.reset(new NativeApplicationManager(stage));
    return *manager;
}

NativeApplicationManager::NativeApplicationManager(platform::Stage& stage)
    : stage_(stage), initialFrameRate_(stage.frameRate()) {
    auto& app = platform::current::application();
    deactivateListener_ = app.addEventListener(platform::Event::DEACTIVATE,
                                               [this](platform::Event&) { onDeactivate(); });
    activateListener_ =
        app.addEventListener(platform::Event::ACTIVATE, [this](platform::Event&) { onActivate(); });
    keyListener_ = app.addTypedListener<platform::KeyboardEvent>(
        platform::KeyboardEvent::KEY_DOWN, [](platform::KeyboardEvent& key) {
            // The back key leaves at once, also in the middle of a run.
            if (key.key() == platform::KeyboardEvent::BACK) {
                platform::current::application().quit();
            }
        });
}

void NativeApplicationManager::onDeactivate() {
    stage_.setFrameRate(0);
    // With the application's sound switched off the volume is left alone, here and on activation.
    if (ZPGlobal::getInstance().isApplicationSoundEnabled()) {
        platform::current::sound().setGlobalVolume(0);
    }
    MyEventBroadcuster::instance().dispatchMyEvent(MyConstants::APPLICATION_DEACTIVATED);
}

void NativeApplicationManager::onActivate() {
    // The rate comes from the manager's creation, not from the moment of deactivation, so a rate
    // set in between is not brought back.
    stage_.setFrameRate(initialFrameRate_);
    platform::current::application().setKeepAwake(true);
    if (ZPGlobal::getInstance().isApplicationSoundEnabled()) {
        // Sets full volume, not the level that was in force before the deactivation.
        platform::current::sound().setGlobalVolume(1);
    }
    MyEventBroadcuster::instance().dispatchMyEvent(MyConstants::APPLICATION_ACTIVATED);
}
