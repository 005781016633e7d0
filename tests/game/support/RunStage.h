#pragma once

#include <memory>
#include <string>

#include "GameFonts.h"
#include "GlobalTestRuntime.h"
#include "RealStage.h"
#include "game/ZPConsumableItemsManager.h"
#include "game/ZPGameInitializers.h"
#include "game/ZPGamePowers.h"
#include "game/ZPGameUtils.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPHomePageManager.h"
#include "game/ZPThemeManager.h"
#include "game/ZPWeaponManager.h"
#include "utility/ZPGoogleAnalytics.h"

// The real stage on the manual clock with a global object (store only) and an installation id so
// item counts, theme and skin can be stored, in a game session of its own: one case never sees
// another's run. With the content's fonts on request, loaded before the stage is built, as
// start-up loads them.
class RunStage {
public:
    enum class Fonts { None, Content };

    explicit RunStage(Fonts fonts = Fonts::None) {
        if (fonts == Fonts::Content) fonts_ = loadGameFonts();
        global_ = loadRealStage(t_.runtime());
        if (global_) global_->getLocalParseInstallationId(true, true);
    }
    // False when the content could not be put on stage.
    bool ready() const { return global_ != nullptr; }
    // What became of the fonts asked for.
    GameFonts fonts() const { return fonts_; }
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
    GlobalTestRuntime t_;
    ZPGlobal* global_ = nullptr;
    GameFonts fonts_ = GameFonts::Missing;
};
