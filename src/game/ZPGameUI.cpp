#include "game/ZPGameUI.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/MyUtil.h"
#include "game/ZPConsumableItemsManager.h"
#include "game/ZPGameEvents.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPHomePageManager.h"
#include "game/ZPThemeManager.h"
#include "game/ZPWeaponManager.h"
#include "platform/app/Runtime.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"
#include "platform/events/TouchEvent.h"
#include "utility/ZPGoogleAnalytics.h"
#include "widgets/ZPBmpFontTextField.h"
#include "widgets/ZPFingerprint.h"

using platform::DisplayObject;

namespace {

constexpr std::array<const char*, 14> kTopBarItems{
    "ui_cup_symbol", "txt_score",    "ui_lives",           "txt_lives",          "ui_magnets",
    "txt_magnets",   "ui_bullets",   "txt_bullets",        "ui_charges",         "txt_charges",
    "ui_godmodes",   "txt_godmodes", "ui_coin_generators", "txt_coin_generators"};

constexpr double kInfoGrowSeconds = 1;
constexpr double kInfoShrinkSeconds = 0.5;
constexpr double kInfoShrunkScale = 0.05;
constexpr double kCountGrowSeconds = 0.5;
constexpr double kGiftFadeSeconds = 0.5;

// Finger reloads of a run, in seconds: the bullets have none.
constexpr int kReloadFinger0 = 0;
constexpr int kReloadMagnet = 10;
constexpr int kReloadCharge = 2;
constexpr int kReloadGodMode = 10;
constexpr int kReloadCoinGenerator = 15;

platform::Tweener& tweens() {
    return platform::Runtime::current().tweens();
}

ZPConsumableItemsManager& items() {
    return ZPConsumableItemsManager::getInstance();
}

std::shared_ptr<ZPFingerprint> gameFingerprint() {
    return ZPGameUtils::zpStageChild<ZPFingerprint>("gameFingerprint");
}

std::shared_ptr<ZPBmpFontTextField> infoText() {
    return ZPGameUtils::zpStageChild<ZPBmpFontTextField>("info_zp");
}

std::shared_ptr<platform::Clip> stageClip(const char* name) {
    return ZPGameUtils::zpStageChild<platform::Clip>(name);
}

void setVisible(const char* name, bool show) {
    if (const auto object = ZPGameUtils::zpStageChild(name)) object->setVisible(show);
}

void setTouchable(DisplayObject& object, bool touchable) {
    object.setMouseEnabled(touchable);
    if (auto* container = dynamic_cast<platform::DisplayObjectContainer*>(&object)) {
        container->setMouseChildren(touchable);
    }
}

void setCounterText(const char* name, int count) {
    if (const auto field = ZPGameUtils::zpStageChild<ZPBmpFontTextField>(name)) {
        field->setText(std::to_string(count));
    }
}

// Both overlays make the continue overlay's dimming take no touches first.
void makeContinueOverlayUntouchable() {
    const auto menu = stageClip("continueGameMenu");
    if (auto* overlay = menu ? menu->getChildByName("overlay_rect") : nullptr) {
        setTouchable(*overlay, false);
    }
}

// A power finger follows its cached count, unless its reload is running.
void refreshPowerFinger(bool (ZPFingerprint::*isReloading)() const,
                        void (ZPFingerprint::*enable)(bool), int cachedCount) {
    const auto controller = gameFingerprint();
    if (!controller || ((*controller).*isReloading)()) return;
    ((*controller).*enable)(cachedCount > 0);
}

void growInfo(const std::shared_ptr<ZPBmpFontTextField>& info, double seconds,
              std::function<void()> onGrown) {
    MyUtil::scaleAnimatedFromCenter(info, seconds, 1, 1,
                                    platform::EaseSpec(platform::Ease::BackOut), std::nullopt,
                                    std::move(onGrown));
}

// "3", "2" and "1" each grow and shrink away; then "Go!!" grows and the run may begin.
void countDownFrom(std::size_t step, std::function<void()> onComplete) {
    static const std::array<const char*, 3> kNumbers{"3", "2", "1"};
    const auto info = infoText();
    if (!info) return;
    if (step < kNumbers.size()) {
        info->setText(std::string(kNumbers[step]));
        info->setVisible(true);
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
    if (onComplete) onComplete();
}

// What start_controls attached, so stop_controls removes exactly that and a second start adds
// nothing. The objects are held weakly: ids of a stage that is gone mean nothing.
struct RunControlListeners {
    std::weak_ptr<DisplayObject> frameSource;
    platform::ListenerId frame = 0;
    std::weak_ptr<DisplayObject> touchLayer;
    std::vector<std::pair<const char*, platform::ListenerId>> steering;
};

RunControlListeners& runControlListeners() {
    static RunControlListeners listeners;
    return listeners;
}

void attachFrameCallback() {
    RunControlListeners& held = runControlListeners();
    const auto root = ZPGameUtils::thisTimeline();
    if (!root || held.frameSource.lock() == root) return;
    held.frameSource = root;
    held.frame = root->addEventListener(platform::Event::ENTER_FRAME,
                                        [](platform::Event&) { ZPGameEvents::FRAME(); });
}

void detachFrameCallback() {
    RunControlListeners& held = runControlListeners();
    if (const auto root = held.frameSource.lock()) {
        root->removeEventListener(platform::Event::ENTER_FRAME, held.frame);
    }
    held.frameSource.reset();
}

void attachSteering(const std::shared_ptr<DisplayObject>& layer) {
    RunControlListeners& held = runControlListeners();
    if (held.touchLayer.lock() == layer) return;
    held.touchLayer = layer;
    held.steering.clear();
    using platform::TouchEvent;
    for (const char* type : {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_OVER}) {
        held.steering.emplace_back(
            type, layer->addEventListener(type, [](platform::Event&) { ZPGameEvents::DOWN(); }));
    }
    for (const char* type : {TouchEvent::TOUCH_END, TouchEvent::TOUCH_OUT}) {
        held.steering.emplace_back(
            type, layer->addEventListener(type, [](platform::Event&) { ZPGameEvents::UP(); }));
    }
}

void detachSteering() {
    RunControlListeners& held = runControlListeners();
    if (const auto layer = held.touchLayer.lock()) {
        for (const auto& [type, id] : held.steering) layer->removeEventListener(type, id);
    }
    held.touchLayer.reset();
    held.steering.clear();
}

void forEachSpawnTimer(void (*action)(platform::Timer&)) {
    ZPGameVars& vars = ZPGameVars::getInstance();
    for (const auto& timer :
         {vars.timerCreateCoin, vars.timerCreateEnemy1, vars.timerCreateEnemy2}) {
        if (timer) action(*timer);
    }
}

// Brings the menu clip up on a page; the page's manager is restarted by the caller.
void switchMenuPage(int page) {
    ZPGameUtils::bringClipToFront(ZPGameUtils::zpGameMenu());
    ZPGlobal::getInstance().gotoPage(page);
}

}  // namespace

void ZPGameUI::installHooks() {
    hooks().refreshItemCounters = [] { updateAllCountItems(false); };
    hooks().refreshDisplayedScore = [] { updateDisplayedScore(); };
}

void ZPGameUI::showPauseMenuButton(bool show) {
    setVisible("btnPauseMenu", show);
}

void ZPGameUI::showInGameTopBarItems(bool show) {
    for (const char* name : kTopBarItems) setVisible(name, show);
}

void ZPGameUI::showGameFingerprint(bool show) {
    setVisible("gameFingerprint", show);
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
    if (auto* label = menu->child<platform::TextField>("lblLifeLeft")) {
        label->setText(std::to_string(items().getCountItemsLives(true)));
    }
}

void ZPGameUI::showTreasureChestGiftPopup(bool show, bool useAnimation,
                                          std::function<void(bool)> onComplete) {
    const auto popup = stageClip("treasureChestGiftPopup");
    if (!popup || popup->visible() == show) return;
    platform::DisplayObject* closeButton = popup->getChildByName("btnClosePopup");
    if (show) {
        if (closeButton) setTouchable(*closeButton, true);
        bringClipToFront(popup);
        // A popup faded out earlier keeps opacity 0; shown at once it must be seen.
        popup->setAlpha(useAnimation ? 0 : 1);
        popup->setVisible(true);
    } else {
        if (closeButton) setTouchable(*closeButton, false);
        if (!useAnimation) popup->setVisible(false);
    }
    if (useAnimation) {
        tweens().killTweensOf(popup.get());
        platform::TweenOptions fade;
        if (!show) {
            std::weak_ptr<platform::Clip> faded = popup;
            fade.onComplete = [faded] {
                if (const auto gone = faded.lock()) gone->setVisible(false);
            };
        }
        tweens().to(popup, kGiftFadeSeconds, {{platform::TweenProperty::AutoAlpha, show ? 1 : 0}},
                    std::move(fade));
    }
    if (show && closeButton && !closeButton->hasEventListener(platform::TouchEvent::CLICK)) {
        closeButton->addEventListener(platform::TouchEvent::CLICK,
                                      [firstCallback = onComplete](platform::Event&) {
                                          showTreasureChestGiftPopup(false, true, firstCallback);
                                      });
    }
    if (onComplete) onComplete(show);
}

void ZPGameUI::showGenericLoading(bool show, bool modal) {
    const auto loading = stageClip("overallLoading");
    if (!loading) return;
    if (auto* overlay = loading->getChildByName("zpOverlay")) overlay->setVisible(show && modal);
    loading->setVisible(show);
    if (show) bringClipToFront(loading);
}

void ZPGameUI::hideAllUIElements() {
    showPauseMenuButton(false);
    showPauseMenu(false);
    showGameFingerprint(false);
    showInGameTopBarItems(false);
    showContinueWithLifeMenu(false);
    showTreasureChestGiftPopup(false, false);
}

void ZPGameUI::enableFingerprint(bool enable) {
    const auto controller = gameFingerprint();
    if (!controller) return;
    if (enable) {
        controller->setupFingerprintReloads(kReloadFinger0, kReloadMagnet, kReloadCharge,
                                            kReloadGodMode, kReloadCoinGenerator);
        items().bindFingerprintEvents();
    } else {
        controller->resetFingerprint();
        items().unbindFingerprintEvents();
    }
}

void ZPGameUI::updateDisplayedScore() {
    setCounterText("txt_score", ZPGlobal::getInstance().playerScore);
}

void ZPGameUI::updateAllCountItems(bool fetchFromDisk) {
    updateCountItemsLives(fetchFromDisk);
    updateCountItemsMagnet(fetchFromDisk);
    updateCountItemsGodMode(fetchFromDisk);
    updateCountItemsCharge(fetchFromDisk);
    updateCountItemsCoinGenerator(fetchFromDisk);
    updateCountItemsBullets(fetchFromDisk);
}

void ZPGameUI::updateCountItemsLives(bool fetchFromDisk) {
    setCounterText("txt_lives", items().getCountItemsLives(fetchFromDisk));
}

void ZPGameUI::updateCountItemsBullets(bool fetchFromDisk) {
    setCounterText("txt_bullets", items().getCountItemsBullets(fetchFromDisk));
    // The fallback may change the selected weapon, so it decides before the image is made.
    const bool canShoot = ZPWeaponManager::applyLowBulletsFallback(items().getCountItemsBullets());
    const auto controller = gameFingerprint();
    if (!controller || controller->isReloadingFinger0()) return;
    controller->enableFinger0(canShoot, canShoot
                                            ? ZPWeaponManager::getCurrentImageFingerprintOn()
                                            : ZPWeaponManager::getCurrentImageFingerprintOff());
}

void ZPGameUI::updateCountItemsMagnet(bool fetchFromDisk) {
    setCounterText("txt_magnets", items().getCountItemsMagnet(fetchFromDisk));
    refreshPowerFinger(&ZPFingerprint::isReloadingFinger1, &ZPFingerprint::enableFinger1,
                       items().getCountItemsMagnet());
}

void ZPGameUI::updateCountItemsCharge(bool fetchFromDisk) {
    setCounterText("txt_charges", items().getCountItemsCharge(fetchFromDisk));
    refreshPowerFinger(&ZPFingerprint::isReloadingFinger2, &ZPFingerprint::enableFinger2,
                       items().getCountItemsCharge());
}

void ZPGameUI::updateCountItemsGodMode(bool fetchFromDisk) {
    setCounterText("txt_godmodes", items().getCountItemsGodMode(fetchFromDisk));
    refreshPowerFinger(&ZPFingerprint::isReloadingFinger3, &ZPFingerprint::enableFinger3,
                       items().getCountItemsGodMode());
}

void ZPGameUI::updateCountItemsCoinGenerator(bool fetchFromDisk) {
    setCounterText("txt_coin_generators", items().getCountItemsCoinGenerator(fetchFromDisk));
    refreshPowerFinger(&ZPFingerprint::isReloadingFinger4, &ZPFingerprint::enableFinger4,
                       items().getCountItemsCoinGenerator());
}

void ZPGameUI::show_info(const std::string& text, std::function<void()> onFinish) {
    const auto info = infoText();
    if (!info) return;
    bringClipToFront(info);
    info->setText(text);
    // The completions of an earlier info or countdown, and what they chain, must not run.
    tweens().killTweensOf(info.get());
    info->setVisible(true);
    growInfo(info, kInfoGrowSeconds,
             [onFinish = std::move(onFinish)]() mutable { hide_info(std::move(onFinish)); });
    ZPGlobal::getInstance().playSound(std::string("snd_info"), 0.3, 120);
}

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
    tweens().killTweensOf(info.get());
    countDownFrom(0, std::move(onComplete));
}

void ZPGameUI::start_controls() {
    if (const auto hero = zpHeroPlayer()) {
        hero->setMouseEnabled(true);
        hero->setVisible(true);
    }
    if (const auto menu = zpGameMenu()) setTouchable(*menu, false);
    attachFrameCallback();
    if (const auto layer = zpStageChild("over_zp")) {
        attachSteering(layer);
        layer->setVisible(true);
        setTouchable(*layer, true);
    }
    // A deactivation during the countdown paused the run: its pause menu stays up.
    const ZPGlobal& global = ZPGlobal::getInstance();
    const auto pauseMenu = stageClip("pauseMenu");
    if (!(global.game_paused && pauseMenu && pauseMenu->visible())) {
        showPauseMenuButton(true);
        showPauseMenu(false);
    }
    showGameFingerprint(true);
    showInGameTopBarItems(true);
    forEachSpawnTimer([](platform::Timer& timer) { timer.start(); });
}

void ZPGameUI::stop_controls() {
    if (const auto hero = zpHeroPlayer()) {
        hero->setMouseEnabled(false);
        hero->setVisible(false);
    }
    if (const auto menu = zpGameMenu()) setTouchable(*menu, true);
    detachFrameCallback();
    detachSteering();
    if (const auto layer = zpStageChild("over_zp")) {
        layer->setVisible(false);
        setTouchable(*layer, false);
    }
    forEachSpawnTimer([](platform::Timer& timer) { timer.stop(); });
}

void ZPGameUI::updateZindexScene() {
    const auto root = thisTimeline();
    if (!root) return;
    const auto moveTo = [&root](const char* name, int index) {
        if (DisplayObject* child = root->getChildByName(name)) root->setChildIndex(child, index);
    };
    if (ZPThemeManager::getInstance().showClouds()) {
        moveTo("c3", 0);
        moveTo("c5", 0);
    }
    moveTo("zp_fixed_bg", 0);
    for (const char* land :
         {"land_bg1_part1", "land_bg1_part2", "land_bg2_part1", "land_bg2_part2"}) {
        moveTo(land, 1);
    }
    for (const char* name : {"hero", "over_zp", "btnPauseMenu", "continueGameMenu",
                             "gameFingerprint", "external_window_border"}) {
        bringClipToFront(zpStageChild(name));
    }
}

void ZPGameUI::generateCloudsEntropy() {
    platform::Random& random = platform::Runtime::current().random();
    ZPGameVars& vars = ZPGameVars::getInstance();
    for (double* drift : {&vars.t1, &vars.t2, &vars.t3, &vars.t4, &vars.t5}) {
        *drift = 0.1 + random.next();
    }
}

void ZPGameUI::showHomePage(bool trackOnGA) {
    switchMenuPage(ZPGlobal::ZP_FRAME_HOME_PAGE);
    ZPHomePageManager::getInstance().refreshPage();
    if (const auto menu = zpGameMenu()) menu->setVisible(true);
    if (trackOnGA) ZPGoogleAnalytics::getInstance().trackView(ZPGlobal::GA_VIEW_HOME_PAGE);
}

void ZPGameUI::showNewGamePage() {
    switchMenuPage(ZPGlobal::ZP_FRAME_NEW_GAME_PAGE);
    if (const auto menu = zpGameMenu()) menu->setVisible(true);
    ZPGoogleAnalytics& analytics = ZPGoogleAnalytics::getInstance();
    analytics.trackView(ZPGlobal::GA_VIEW_NEW_GAME_PAGE);
    analytics.trackEvent(ZPGlobal::GA_EVENT_CATEGORY_GAME, ZPGlobal::GA_EVENT_ACTION_GAME_OVER,
                         ZPGlobal::GA_EVENT_ACTION_LABEL_SCORE,
                         ZPGlobal::getInstance().playerScore);
}

void ZPGameUI::showInstruction() {
    switchMenuPage(ZPGlobal::ZP_FRAME_HOW_TO_PAGE);
    // The page shows as authored until it has a manager of its own.
    if (const auto menu = zpGameMenu()) menu->setVisible(true);
    ZPGoogleAnalytics::getInstance().trackView(ZPGlobal::GA_VIEW_HOW_TO_PAGE);
}

void ZPGameUI::showMainSettings() {
    switchMenuPage(ZPGlobal::ZP_FRAME_SETTINGS_PAGE);
    // The page shows as authored until it has a manager of its own.
    if (const auto menu = zpGameMenu()) menu->setVisible(true);
    ZPGoogleAnalytics::getInstance().trackView(ZPGlobal::GA_VIEW_SETTINGS_PAGE);
}
