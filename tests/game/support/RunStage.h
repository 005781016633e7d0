#pragma once

#include <memory>
#include <string>

#include "GlobalTestRuntime.h"
#include "RealStage.h"
#include "game/ZPConsumableItemsManager.h"
#include "game/ZPGameInitializers.h"
#include "game/ZPGamePowers.h"
#include "game/ZPGameSingletons.h"
#include "game/ZPGameUtils.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPHomePageManager.h"
#include "game/ZPThemeManager.h"
#include "game/ZPWeaponManager.h"
#include "utility/ZPGoogleAnalytics.h"

// The real stage on the manual clock with a global object (store only), an installation id so
// item counts, theme and skin can be stored, and every game singleton fresh. Forgets them all
// again when it goes, so one case never sees another's run.
class RunStage {
public:
    RunStage() {
        forgetGame();
        global_ = loadRealStage(t_.runtime());
        if (global_) global_->getLocalParseInstallationId(true, true);
    }
    ~RunStage() { forgetGame(); }

    // False when the content could not be put on stage.
    bool ready() const { return global_ != nullptr; }
    ZPGlobal& global() { return *global_; }
    platform::Runtime& runtime() { return t_.runtime(); }
    GlobalTestRuntime& testRuntime() { return t_; }
    ZPGameVars& vars() { return ZPGameVars::getInstance(); }
    const std::vector<std::string>& lines() const { return t_.lines(); }

    // The one-time game initialisation of start-up.
    void initGame() { ZPGameInitializers::gameInit(); }

    template <class T = platform::DisplayObject>
    std::shared_ptr<T> child(const std::string& name) {
        return ZPGameUtils::zpStageChild<T>(name);
    }

    // The game's sounds, so that what is played is recorded.
    void loadSounds() {
        platform::ContentReport report;
        gameContentLoader().loadSounds(t_.runtime().sound().library(), report);
    }

    // Moves the manual clock by whole frames (timers, tweens and frames in time order).
    void frames(int count) { t_.runtime().runFrames(count); }
    void ms(double milliseconds) { t_.runtime().advanceManual(milliseconds); }

private:
    static void forgetGame() { forgetGameSingletonsForTests(); }

    GlobalTestRuntime t_;
    ZPGlobal* global_ = nullptr;
};
