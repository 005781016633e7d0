#pragma once

#include <functional>
#include <string>

#include "game/ZPGameUtils.h"

// Everything the player sees on top of the world during and around a run: the top bar, the
// pause and continue overlays, the gift popup, the loading overlay, the info text and the
// countdown, the controller's place, the stacking order of the scene, the run's input, frame
// callback and spawn timers, and the show operations of the menu pages. It keeps no state of
// its own: all of it lives on the stage and in the global object.
class ZPGameUI : public ZPGameUtils {
public:
    // Lets the item rules refresh the top bar (the counters and the score).
    static void installHooks();

    static void showPauseMenuButton(bool show);
    // The score and the six item counters, icon and text each.
    static void showInGameTopBarItems(bool show);
    // Shows or hides the controller, then stands it on the side the player chose.
    static void showGameFingerprint(bool show);
    // Right: unmirrored at its right position; left: mirrored. Nothing moves when already there.
    static void setFingerprintPosition(bool bottomRight = true);
    // Showing pauses the controller's running reloads; hiding resumes them.
    static void showPauseMenu(bool show);
    // Showing writes the stored lives count into the overlay.
    static void showContinueWithLifeMenu(bool show);
    // Nothing happens (and onComplete is not called) when the popup already shows `show`.
    // onComplete gets `show` at once; the first showing's onComplete also gets false when the
    // player closes the popup.
    static void showTreasureChestGiftPopup(bool show = false, bool useAnimation = false,
                                           const std::function<void(bool)>& onComplete = nullptr);
    static void showGenericLoading(bool show, bool modal = true);
    // Pause button, pause menu, controller, top bar, continue overlay and gift popup.
    static void hideAllUIElements();

    // true: the reloads of a run and the item handlers; false: the controller reset and unbound.
    static void enableFingerprint(bool enable);

    static void updateDisplayedScore();
    // Lives, magnets, god modes, charges, coin generators and bullets, in that order.
    static void updateAllCountItems(bool fetchFromDisk = true);
    // Each writes its count and, for a finger's item, enables that finger unless it reloads.
    static void updateCountItemsLives(bool fetchFromDisk = true);
    static void updateCountItemsBullets(bool fetchFromDisk = true);
    static void updateCountItemsMagnet(bool fetchFromDisk = true);
    static void updateCountItemsCharge(bool fetchFromDisk = true);
    static void updateCountItemsGodMode(bool fetchFromDisk = true);
    static void updateCountItemsCoinGenerator(bool fetchFromDisk = true);

    // The big centred text grows in with an overshoot, then shrinks away; onFinish runs after.
    static void show_info(const std::string& text, std::function<void()> onFinish = nullptr);
    static void hide_info(std::function<void()> onFinish = nullptr);
    // "3", "2", "1", "Go!!"; onComplete runs as "Go!!" appears, 3 s after the start.
    static void showCountDownToStart(std::function<void()> onComplete = nullptr);

    // The run's input, frame callback and spawn timers on and off.
    static void start_controls();
    static void stop_controls();
    // Scenery at the bottom in its fixed order; hero, touch layer, pause button, continue
    // overlay, controller and window frame on top.
    static void updateZindexScene();
    // New random drifts for the five clouds.
    static void generateCloudsEntropy();

    // The menu pages: each brings the menu clip to the front, switches its page, restarts the
    // page's manager, shows the clip and reports the page view.
    static void showHomePage(bool trackOnGA = true);
    static void showNewGamePage();
    static void showInstruction();
    static void showMainSettings();
};
