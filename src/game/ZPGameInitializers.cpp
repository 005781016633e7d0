/*
 * Prepares the game once per session: it fills the hooks, creates the powers and item counts, sets
 * up labels and sound, wires controls and application events, then shows the home page with its
 * theme and music. The session's state holds the flag that stops a second run and the
 * subscriptions to the broadcaster and the theme manager. Controls are found by name on the stage,
 * and a missing one is skipped. Binding the library classes and restarting the theme music are
 * separate entry points.
 */
#include "game/ZPGameInitializers.h"

#include <functional>

#include "common/MyConstants.h"
#include "common/MyEventBroadcuster.h"
#include "game/GameSession.h"
#include "game/ZPConsumableItemsManager.h"
#include "game/ZPGameEvents.h"
#include "game/ZPGamePowers.h"
#include "game/ZPGameUI.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPThemeManager.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/app/Log.h"
#include "platform/events/TouchEvent.h"
#include "platform/sound/SoundSystem.h"
#include "widgets/ZPBaseClipButton.h"
#include "widgets/ZPBmpFontTextField.h"
#include "widgets/ZPFingerprint.h"
#include "widgets/ZPHeroCharacters.h"
#include "widgets/ZPOptionCell.h"
#include "widgets/ZPScrollHorizontal.h"
#include "widgets/ZPScrollVertical.h"
#include "widgets/ZPStartBackground.h"

namespace {

ZPGameInitializers::State& initState() {
    return GameSession::current().init;
}

// The music starts a little into the sound, past its silent lead-in.
constexpr double kThemeMusicStartMs = 60;
// Endless in practice.
constexpr int kThemeMusicLoops = 1000000000;

constexpr int kScoreFontSize = 64;
constexpr int kCounterFontSize = 42;
constexpr int kInfoFontSize = 64;
constexpr int kTopBarLeftInset = 5;

// A control keeps the first handler it was given for a kind of touch.
void bindOnce(platform::DisplayObject* control, const char* type, std::function<void()> handler) {
    // The check goes by event type, not by handler, so a listener of the same type added elsewhere
    // also keeps this one out.
    if (!control || control->hasEventListener(type)) return;
    control->addLifetimeListener(type,
                                 [handler = std::move(handler)](platform::Event&) { handler(); });
}

// Null when either the parent or the child is missing; bindOnce and the cast in applySoundState
// both accept that.
platform::DisplayObject* childOf(const char* parentName, const char* name) {
    const auto parent = ZPGameUtils::zpStageChild<platform::DisplayObjectContainer>(parentName);
    return parent ? parent->getChildByName(name) : nullptr;
}

void applySoundState() {
    ZPGlobal& global = ZPGlobal::getInstance();
    const bool soundOn = global.isApplicationSoundEnabled();
    // Muting is done by volume alone here, so the theme music goes on playing unheard and is
    // simply audible again when the volume returns to 1.
    platform::current::sound().setGlobalVolume(soundOn ? 1 : 0);
    // On iOS the system keeps the sound session; the stored choice is applied only as volume.
    if (!global.isIos()) global.enableSound(soundOn);
    if (auto* toggle =
            dynamic_cast<platform::Clip*>(childOf("pauseMenu", "btnPauseMenuToggleSound"))) {
        // Page 1 of the toggle shows sound on, page 2 sound off.
        toggle->gotoAndStop(soundOn ? 1 : 2);
    }
}

// bindOnce drops the event, so these handlers cannot tell which control called them. The pause
// button and the resume button share one handler, which therefore has to go by the state of the
// game.
void wireInGameControls() {
    using platform::TouchEvent;
    bindOnce(ZPGameUtils::zpStageChild("btnPauseMenu").get(), TouchEvent::TOUCH_TAP,
             ZPGameEvents::onClickPauseResumeGame);
    bindOnce(childOf("pauseMenu", "btnPauseMenuResumeGame"), TouchEvent::CLICK,
             ZPGameEvents::onClickPauseResumeGame);
    bindOnce(childOf("pauseMenu", "btnPauseMenuToggleSound"), TouchEvent::CLICK,
             ZPGameEvents::onClickToggleSound);
    bindOnce(childOf("pauseMenu", "btnPauseMenuLeaveGame"), TouchEvent::CLICK,
             ZPGameEvents::onClickLeaveGame);
    bindOnce(childOf("continueGameMenu", "btnContinueUsingLife"), TouchEvent::CLICK,
             ZPGameEvents::onClickContinuePlayingUsingLife);
    bindOnce(childOf("continueGameMenu", "btnCloseGameSession"), TouchEvent::CLICK,
             ZPGameEvents::CLOSE_GAME_SESSION);
    // A tap's target is the tapped button itself, which is what the menu routes by.
    const auto menu = ZPGameUtils::zpGameMenu();
    // Bound by hand instead of through bindOnce, because onMessTouched needs the event to read its
    // target.
    if (menu && !menu->hasEventListener(TouchEvent::TOUCH_TAP)) {
        menu->addLifetimeListener(TouchEvent::TOUCH_TAP, ZPGameEvents::onMessTouched);
    }
}

// Unlike the controls, nothing here checks for an earlier listener. The initialized flag in
// gameInit is what keeps a repeated call from adding the page listener twice.
void listenToApplicationEvents() {
    ZPGlobal::getInstance().addLifetimeListener(
        MyConstants::ON_MENU_PAGE_CHANGED,
        [](platform::Event&) { ZPGameEvents::onGameMenuFramePageChanged(); });
    initState().deactivationListener = MyEventBroadcuster::instance().addEventListener(
        MyConstants::APPLICATION_DEACTIVATED,
        [](platform::Event&) { ZPGameEvents::onApplicationStateDeactivated(); });
}

}  // namespace

void ZPGameInitializers::bindLibraryClasses(platform::Library& library) {
    ZPStageItem::bindLibraryClasses(library);
    ZPFingerprint::bindLibraryClasses(library);
    ZPBmpFontTextField::bindLibraryClasses(library);
    ZPBaseClipButton::bindLibraryClasses(library);
    ZPOptionCell::bindLibraryClasses(library);
    ZPScrollHorizontal::bindLibraryClasses(library);
    ZPScrollVertical::bindLibraryClasses(library);
    ZPHeroCharacters::bindLibraryClasses(library);
    ZPStartBackground::bindLibraryClasses(library);
}

// The order matters: hooks and their owners first, then the hidden and prepared stage, then the
// home page, and the theme last.
void ZPGameInitializers::gameInit() {
    if (initState().initialized) {
        platform::log("The game has been already initialized");
        return;
    }
    platform::log(">>>> >>>> >>>> >>>> >>>> INIT");
    // Leaves the flag unset, so a later call can still do the whole setup once the root clip
    // exists.
    if (!thisTimeline()) {
        platform::log("Probably the global class manager has not been initialized yet");
        return;
    }
    // The top bar's refreshes and the powers' flags must be live before anything shows.
    ZPGameUI::installHooks();
    // These two calls are made for the construction alone. The owners of the hooks fill in their
    // slots when they come into being, and until then no power counts as on and no item count can
    // be raised.
    ZPGamePowers::getInstance();
    ZPConsumableItemsManager::getInstance();

    // Everything is hidden first, so that what shows at the end is decided by the home page call
    // below.
    ZPGameUI::hideAllUIElements();
    initializeInGameGlyphAndCounterLabels();
    ZPGameUI::showGenericLoading(false);
    if (const auto info = zpStageChild("info_zp")) info->setVisible(false);
    applySoundState();
    wireInGameControls();
    listenToApplicationEvents();
    ZPGameUI::showHomePage(false);

    ZPThemeManager& themes = ZPThemeManager::getInstance();
    themes.refreshBackgroundTheme();
    themes.refreshTextColorTheme();
    setUpdateGameThemeMusic();
    // Added after the first refresh and music start, so a change announced during those does not
    // reach onThemeChanged in the middle of the setup.
    initState().themeChangeListener = themes.zpAddEventListener(
        MyConstants::ON_THEME_CHANGED, [](platform::Event&) { ZPGameEvents::onThemeChanged(); });
    // Set last, so the flag means that every step above has run; an exception on the way leaves it
    // false.
    initState().initialized = true;
}

void ZPGameInitializers::initializeInGameGlyphAndCounterLabels() {
    struct Label {
        const char* name;
        int fontSize;
        bool topBarInset;
    };
    // txt_bullets keeps the inset it was drawn with.
    static constexpr Label kLabels[] = {
        {"txt_score", kScoreFontSize, true},
        {"txt_lives", kCounterFontSize, true},
        {"txt_magnets", kCounterFontSize, true},
        {"txt_bullets", kCounterFontSize, false},
        {"txt_charges", kCounterFontSize, true},
        {"txt_godmodes", kCounterFontSize, true},
        {"txt_coin_generators", kCounterFontSize, true},
    };
    for (const Label& label : kLabels) {
        // The lookup is by type as well as name: a field that is not a ZPBmpFontTextField is
        // passed over and keeps its look.
        const auto field = zpStageChild<ZPBmpFontTextField>(label.name);
        if (!field) continue;
        field->setFontSize(label.fontSize);
        if (label.topBarInset) field->setLeftInset(kTopBarLeftInset);
    }
    if (const auto info = zpStageChild<ZPBmpFontTextField>("info_zp")) {
        info->setFontSize(kInfoFontSize);
        // Centred from the stage width at this moment; a later change of width does not move it.
        info->setCenterX(zpStageWidth() / 2);
        // It stands above the touch layer at the centre: a finger on it must still steer.
        info->setMouseEnabled(false);
        info->setMouseChildren(false);
    }
}

// Starts the current theme's music from its beginning on each call, even when the theme is the
// same. The theme manager must supply a sound, as the pointer is dereferenced without a check.
void ZPGameInitializers::setUpdateGameThemeMusic(double volume) {
    ZPGameVars& vars = ZPGameVars::getInstance();
    // Must come before the channel is replaced: afterwards nothing here could stop the old loop,
    // and two tracks would play together.
    if (vars.channel) vars.channel->stop();
    vars.snd = ZPThemeManager::getInstance().getBackgroundThemeSound();
    vars.channel =
        platform::current::sound().play(*vars.snd, kThemeMusicStartMs, volume, kThemeMusicLoops);
}
