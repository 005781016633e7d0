/*
 * Shows, hides and animates the interface: top bar, pause and continue menus, gift popup, loading
 * clip and info text. Clips are looked up by name at each call, so no pointers to them are stored
 * here. The info text is one field shared by messages and the countdown, which is why both kill
 * its running tweens before they start. Showing and hiding the pause menu also pauses and resumes
 * the controller's reloading.
 */
#include "game/ZPGameUI.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "common/MyUtil.h"
#include "game/ZPGameUIStage.h"
#include "game/ZPGlobal.h"
#include "platform/display/TextField.h"
#include "platform/events/TouchEvent.h"

using namespace zpui;

namespace {

// Seven pairs, each a symbol followed by its number field, which are shown and hidden together.
constexpr std::array<const char*, 14> kTopBarItems{
    "ui_cup_symbol", "txt_score",    "ui_lives",           "txt_lives",          "ui_magnets",
    "txt_magnets",   "ui_bullets",   "txt_bullets",        "ui_charges",         "txt_charges",
    "ui_godmodes",   "txt_godmodes", "ui_coin_generators", "txt_coin_generators"};

constexpr double kInfoGrowSeconds = 1;
constexpr double kInfoShrinkSeconds = 0.5;
constexpr double kInfoShrunkScale = 0.05;
constexpr double kCountGrowSeconds = 0.5;
constexpr double kGiftFadeSeconds = 0.5;

// Both overlays make the continue overlay's dimming take no touches first.
void makeContinueOverlayUntouchable() {
    const auto menu = stageClip("continueGameMenu");
    if (auto* overlay = menu ? menu->getChildByName("overlay_rect") : nullptr) {
        setTouchable(*overlay, false);
    }
}

void growInfo(const std::shared_ptr<ZPBmpFontTextField>& info, double seconds,
              std::function<void()> onGrown) {
    MyUtil::scaleAnimatedFromCenter(info, seconds, 1, 1,
                                    platform::EaseSpec(platform::Ease::BackOut), std::nullopt,
                                    std::move(onGrown));
}

// "3", "2" and "1" each grow and shrink away; then "Go!!" grows and the run may begin.
void countDownFrom(std::size_t step, std::function<void()> onComplete) {
    // Steps 0 to 2 pick a number and step 3 falls through to the final text. Each step is started
    // by the end of the previous shrink, so killing the field's tweens during the numbers ends the
    // whole chain and onComplete is not called.
    static const std::array<const char*, 3> kNumbers{"3", "2", "1"};
    const auto info = infoText();
    if (!info) return;
    if (step < kNumbers.size()) {
        info->setText(std::string(kNumbers[step]));
        info->setVisible(true);
        // The lambda is mutable so that onComplete can be moved on from step to step instead of
        // copied.
        growInfo(info, kCountGrowSeconds, [step, onComplete = std::move(onComplete)]() mutable {
            ZPGameUI::hide_info([step, onComplete = std::move(onComplete)]() mutable {
                countDownFrom(step + 1, std::move(onComplete));
            });
        });
        return;
    }
    info->setText(std::string("Go!!"));
    info->setVisible(true);
    growInfo(info, kCountGrowSeconds, [] { ZPGameUI::hide_info(); });
    // Runs as the last text starts to grow, without waiting for it to shrink away.
    if (onComplete) onComplete();
}

}  // namespace

// Gives code that knows only the hooks a way to the counters, the score and the scene order.
void ZPGameUI::installHooks() {
    hooks().refreshItemCounters = [] { updateAllCountItems(false); };
    hooks().refreshDisplayedScore = [] { updateDisplayedScore(); };
    hooks().reorderScene = [] { updateZindexScene(); };
}

void ZPGameUI::showPauseMenuButton(bool show) {
    setVisible("btnPauseMenu", show);
}

void ZPGameUI::showInGameTopBarItems(bool show) {
    for (const char* name : kTopBarItems) setVisible(name, show);
}

void ZPGameUI::showGameFingerprint(bool show) {
    setVisible("gameFingerprint", show);
    // The side is set on hiding too, so the control follows the current setting at each call.
    setFingerprintPosition(ZPGlobal::getInstance().isFingerprintGameControllerOnRight());
}

void ZPGameUI::setFingerprintPosition(bool bottomRight) {
    if (const auto controller = gameFingerprint()) controller->placeOnSide(bottomRight);
}

void ZPGameUI::showPauseMenu(bool show) {
    makeContinueOverlayUntouchable();
    const auto menu = stageClip("pauseMenu");
    if (menu) menu->setVisible(show);
    const auto controller = gameFingerprint();
    if (show) {
        bringClipToFront(menu);
        // Reloading stands still while the menu is open. It is handled apart from the menu clip,
        // so it pauses and resumes even if that clip is missing.
        if (controller) controller->pauseAllRunningReloading();
    } else if (controller) {
        controller->resumeAllRunningReloading();
    }
}

void ZPGameUI::showContinueWithLifeMenu(bool show) {
    makeContinueOverlayUntouchable();
    const auto menu = stageClip("continueGameMenu");
    if (!menu) return;
    menu->setVisible(show);
    if (!show) return;
    // Read anew at each showing, so the label and the button agree with the present count.
    const int lives = items().getCountItemsLives(true);
    if (auto* label = menu->child<platform::TextField>("lblLifeLeft")) {
        label->setText(std::to_string(lives));
    }
    // With no life left the button looks disabled (its page 2) and takes no touch.
    if (auto* button = menu->child<platform::Clip>("btnContinueUsingLife")) {
        button->gotoAndStop(lives > 0 ? 1 : 2);
        setTouchable(*button, lives > 0);
    }
}

void ZPGameUI::showTreasureChestGiftPopup(bool show, bool useAnimation,
                                          const std::function<void(bool)>& onComplete) {
    const auto popup = stageClip("treasureChestGiftPopup");
    // A call for the state the popup is already in ends here, without onComplete. During a
    // fade-out the popup still counts as visible.
    if (!popup || popup->visible() == show) return;
    platform::DisplayObject* closeButton = popup->getChildByName("btnClosePopup");
    if (show) {
        if (closeButton) setTouchable(*closeButton, true);
        bringClipToFront(popup);
        // A popup faded out earlier keeps opacity 0; shown at once it must be seen.
        popup->setAlpha(useAnimation ? 0 : 1);
        popup->setVisible(true);
    } else {
        // Touches are cut off as the hiding begins, so the button cannot be pressed again during
        // the fade.
        if (closeButton) setTouchable(*closeButton, false);
        if (!useAnimation) popup->setVisible(false);
    }
    // A fade still running would undo a change made at once.
    tweens().killTweensOf(popup.get());
    if (useAnimation) {
        platform::TweenOptions fade;
        // Only a fade-out needs a completion: the popup has to stay visible until the half second
        // is over.
        if (!show) {
            std::weak_ptr<platform::Clip> faded = popup;
            fade.onComplete = [faded] {
                if (const auto gone = faded.lock()) gone->setVisible(false);
            };
        }
        tweens().to(popup, kGiftFadeSeconds, {{platform::TweenProperty::AutoAlpha, show ? 1 : 0}},
                    std::move(fade));
    }
    // The button gets a single click listener, added when none is there yet. It keeps a copy of
    // the onComplete passed at that time and uses it for later closings as well.
    if (show && closeButton && !closeButton->hasEventListener(platform::TouchEvent::CLICK)) {
        closeButton->addEventListener(platform::TouchEvent::CLICK,
                                      [firstCallback = onComplete](platform::Event&) {
                                          showTreasureChestGiftPopup(false, true, firstCallback);
                                      });
    }
    // Called at once, while a fade may still be running; the argument tells showing from hiding.
    if (onComplete) onComplete(show);
}

void ZPGameUI::showGenericLoading(bool show, bool modal) {
    const auto loading = stageClip("overallLoading");
    if (!loading) return;
    // The overlay appears for a modal loading only and is switched off again on hiding, whatever
    // modal says.
    if (auto* overlay = loading->getChildByName("zpOverlay")) overlay->setVisible(show && modal);
    loading->setVisible(show);
    if (show) bringClipToFront(loading);
}

// Goes through the individual methods, so their side effects apply: hiding the pause menu also
// resumes the controller's reloading.
void ZPGameUI::hideAllUIElements() {
    showPauseMenuButton(false);
    showPauseMenu(false);
    showGameFingerprint(false);
    showInGameTopBarItems(false);
    showContinueWithLifeMenu(false);
    showTreasureChestGiftPopup(false, false);
}

void ZPGameUI::show_info(const std::string& text, std::function<void()> onFinish) {
    const auto info = infoText();
    if (!info) return;
    bringClipToFront(info);
    info->setText(text);
    // The completions of an earlier info or countdown, and what they chain, must not run.
    tweens().killTweensOf(info.get());
    info->setVisible(true);
    // One second of growing and half a second of shrinking bring onFinish about 1.5 seconds after
    // the call.
    growInfo(info, kInfoGrowSeconds,
             [onFinish = std::move(onFinish)]() mutable { hide_info(std::move(onFinish)); });
    ZPGlobal::getInstance().playSound(std::string("snd_info"), 0.3, 120);
}

// The shrink stops at a twentieth of full size, so the field must also be made invisible at the
// end. onFinish runs even if the field no longer exists by then.
void ZPGameUI::hide_info(std::function<void()> onFinish) {
    const auto info = infoText();
    if (!info) return;
    std::weak_ptr<ZPBmpFontTextField> shrunk = info;
    MyUtil::scaleAnimatedFromCenter(info, kInfoShrinkSeconds, kInfoShrunkScale, kInfoShrunkScale,
                                    platform::EaseSpec(platform::Ease::ExpoIn), std::nullopt,
                                    [shrunk, onFinish = std::move(onFinish)] {
                                        if (const auto field = shrunk.lock()) {
                                            field->setVisible(false);
                                        }
                                        if (onFinish) onFinish();
                                    });
}

void ZPGameUI::showCountDownToStart(std::function<void()> onComplete) {
    const auto info = infoText();
    if (!info) return;
    // A message still on its way out would otherwise hide the field in the middle of a number.
    tweens().killTweensOf(info.get());
    // Each number takes 0.5 seconds to grow and 0.5 to shrink, so onComplete comes after about 3
    // seconds.
    countDownFrom(0, std::move(onComplete));
}
