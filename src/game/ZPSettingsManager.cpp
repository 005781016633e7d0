/*
 * Builds the settings page and applies what the player picks. startSettingsPage binds the buttons,
 * brings the volume in line with the stored choice, then creates the collection body and fills it;
 * the body has to come first, because the other initialize methods look for their scrollers and
 * cells in body_. Heroes, themes and weapons share one path: an OptionList supplies the art, the
 * test for the chosen option and the setter, initializeOptionList makes the cells, and
 * onClickOptionItem handles their taps. The two controller cells are fixed children of the body
 * and have their own handler.
 */
#include "game/ZPSettingsManager.h"

#include "common/MyUtil.h"
#include "game/GameSession.h"
#include "game/ZPGameUI.h"
#include "game/ZPGlobal.h"
#include "game/ZPMenuChild.h"
#include "game/ZPThemeManager.h"
#include "game/ZPWeaponManager.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/app/Log.h"
#include "platform/events/TouchEvent.h"
#include "platform/sound/SoundSystem.h"
#include "utility/ZPClipList.h"
#include "widgets/ZPOptionCell.h"
#include "widgets/ZPScrollHorizontal.h"
#include "widgets/ZPScrollVertical.h"

namespace {

// A reference to the session's slot, so getInstance can create the manager in place on first use.
std::unique_ptr<ZPSettingsManager>& theManager() {
    return GameSession::current().settingsPage;
}

template <class T>
std::shared_ptr<T> createAs(const char* className) {
    // Null when the instance is of another class as well as when there is none, so callers check
    // the result once for both.
    return std::dynamic_pointer_cast<T>(MyUtil::createInstance(className));
}

// Both sound buttons show the same state: page 1 on, page 2 off.
void showSoundButtons(bool soundOn) {
    const int page = soundOn ? 1 : 2;
    if (auto* button = zpMenuChild<platform::Clip>("btnSettingsToggleSound"))
        button->gotoAndStop(page);
    // The pause menu hangs on the stage, not on the menu clip, so it is looked up separately; a
    // button that is not there is skipped.
    const auto pauseMenu = ZPGameUtils::zpStageChild<platform::Clip>("pauseMenu");
    if (auto* button =
            pauseMenu ? pauseMenu->child<platform::Clip>("btnPauseMenuToggleSound") : nullptr) {
        button->gotoAndStop(page);
    }
}

void setCellStates(ZPOptionCell* chosen, ZPOptionCell* other) {
    // Either cell may be null, and the other one still gets its state.
    if (chosen) chosen->zpSetState(ZPOptionCell::ZP_CELL_STATE_ACTIVE);
    if (other) other->zpSetState(ZPOptionCell::ZP_CELL_STATE_NORMAL);
}

}  // namespace

ZPSettingsManager::ZPSettingsManager() {
    platform::log("ZPSettingsManager -> started");
}

ZPSettingsManager& ZPSettingsManager::getInstance() {
    auto& manager = theManager();
    if (!manager) manager.reset(new ZPSettingsManager());
    return *manager;
}

// body_ is left in place; the next startSettingsPage replaces it.
void ZPSettingsManager::resetAll() {
    ZPGameUI::showGenericLoading(false);
    backButton_.unbind();
    soundButton_.unbind();
}

void ZPSettingsManager::startSettingsPage() {
    ZPGameUI::showGenericLoading(false);
    backButton_.bindOnce(zpMenuChild("btn_back_from_settings_page"),
                         [] { ZPSettingsManager::getInstance().closeSettingsPage(); });
    soundButton_.bindOnce(zpMenuChild("btnSettingsToggleSound"),
                          [] { ZPSettingsManager::getInstance().onClickToggleSound(); });

    ZPGlobal& global = ZPGlobal::getInstance();
    const bool soundOn = global.isApplicationSoundEnabled();
    // Set directly because enableSound is not called on iOS below.
    platform::current::sound().setGlobalVolume(soundOn ? 1 : 0);
    // On iOS the system keeps the sound session; the choice is applied only as volume.
    if (!global.isIos()) global.enableSound(soundOn);
    showSoundButtons(soundOn);

    initializeCollectionBody();
    initializeHeroOptions();
    initializeThemeOptions();
    initializeWeaponOptions();
    initializeFingerprintControllerPositionOptions();
}

void ZPSettingsManager::closeSettingsPage() {
    resetAll();
    ZPGameUI::showHomePage();
}

void ZPSettingsManager::onClickToggleSound() {
    ZPGlobal& global = ZPGlobal::getInstance();
    // The new state is the opposite of the stored one, not of what the button shows, so both
    // buttons end up matching the setting.
    const bool soundOn = !global.isApplicationSoundEnabled();
    global.enableSound(soundOn);
    showSoundButtons(soundOn);
}

void ZPSettingsManager::initializeCollectionBody() {
    // A new body on each start brings new cells, so the tap listeners added to the controller
    // cells do not pile up from visit to visit.
    body_ = createAs<platform::Clip>("ZPSettingsCollectionBody");
    auto* scroller = zpMenuChild<ZPScrollVertical>("zpCollectionScrolls");
    if (!scroller) return;
    scroller->zpSetContent(body_);
    // Three presses move the content by one stage height: a height of 600 gives steps of 200.
    scroller->msScrollStep = zpStageHeight() / 3;
}

void ZPSettingsManager::initializeOptionList(const OptionList& options) {
    auto* scroller = body_ ? body_->child<ZPScrollHorizontal>(options.scrollerName) : nullptr;
    if (!scroller) return;
    // Emptied first, so the scroller stays empty if the art class cannot be created.
    scroller->zpSetContent(nullptr);
    auto list = std::make_shared<ZPClipList>(true, OPTION_SPACING);
    // The list owns this callback; a shared pointer inside it would be a cycle and the list would
    // never be freed.
    std::weak_ptr<ZPClipList> weakList = list;
    // `options` is captured by reference and used at each later tap, so it must outlive the list.
    // That is why the callers keep their OptionList in a static.
    list->onItemClicked = [this, &options, weakList](platform::DisplayObject& item, int index) {
        const auto tappedList = weakList.lock();
        auto* cell = dynamic_cast<ZPOptionCell*>(&item);
        if (tappedList && cell) onClickOptionItem(options, *tappedList, *cell, index);
    };
    // This instance is never shown: it tells how many options there are, one per page, and how
    // wide one is.
    const auto sample = createAs<platform::Clip>(options.artClass);
    if (!sample) return;
    for (int k = 0; k < sample->totalPages(); ++k) {
        // Each cell needs its own art, as a clip stands on one page at a time.
        auto art = createAs<platform::Clip>(options.artClass);
        auto cell = createAs<ZPOptionCell>("ZPOptionCell");
        if (!art || !cell) continue;
        // Options count from 0 and pages from 1, so option 0 shows page 1.
        art->gotoAndStop(k + 1);
        cell->zpSetState(options.isChosen(k) ? ZPOptionCell::ZP_CELL_STATE_ACTIVE
                                             : ZPOptionCell::ZP_CELL_STATE_NORMAL);
        cell->zpSetContent(art);
        // bulletCost is empty for heroes and themes, whose cells therefore get no cost label.
        if (options.bulletCost) cell->zpShowLabelBulletCost(true, options.bulletCost(k));
        list->zpAddItem(cell);
    }
    scroller->zpSetContent(list);
    // One press moves one option on: the art's own width, not the cell's.
    scroller->msScrollStep = static_cast<int>(sample->width()) + OPTION_SPACING;
}

void ZPSettingsManager::initializeHeroOptions() {
    // Skin indices start at 1 and list positions at 0, so both callbacks add 1: tapping the third
    // cell passes index 2 and stores skin 3.
    static const OptionList heroes{
        "zpHeroOptions",
        "ZPHeroCharacters",
        [](int k) { return k + 1 == ZPThemeManager::getInstance().getHeroSkinIndex(); },
        [](int k) { return ZPThemeManager::getInstance().setHeroSkinIndex(k + 1); },
        "unable to change hero character settings",
        nullptr};
    initializeOptionList(heroes);
}

void ZPSettingsManager::initializeThemeOptions() {
    // Theme indices start at 1 as well, so the same shift applies in both directions.
    static const OptionList themes{
        "zpThemeOptions",
        "ZPThemeOptionsSet",
        [](int k) { return k + 1 == ZPThemeManager::getInstance().getThemeIndex(); },
        [](int k) { return ZPThemeManager::getInstance().setThemeIndex(k + 1); },
        "unable to change theme settings",
        nullptr};
    initializeOptionList(themes);
}

void ZPSettingsManager::initializeWeaponOptions() {
    // Weapon indices start at 0 like the list positions, so no shift here; adding one would select
    // the neighbouring weapon. This is the one list with a bullet cost.
    static const OptionList weapons{
        "zpWeaponOption",
        "ZPWeaponOptionsSet",
        [](int k) { return k == ZPWeaponManager::getCurrentWeaponIndex(); },
        [](int k) { return ZPWeaponManager::setCurrentWeaponIndex(k); },
        "unable to change weapon settings",
        [](int k) { return ZPWeaponManager::getRequiredBulletsCountForShoot(k); }};
    initializeOptionList(weapons);
}

void ZPSettingsManager::onClickOptionItem(const OptionList& options, ZPClipList& list,
                                          ZPOptionCell& cell, int index) {
    // The setter can refuse. Then no cell changes, and the earlier choice stays marked.
    if (!options.choose(index)) {
        platform::log(options.refusal);
        return;
    }
    // Clearing must come before marking, or the new cell would be cleared too. Tapping the option
    // already chosen turns it off and on again.
    unselectAllForList(list);
    cell.zpSetState(ZPOptionCell::ZP_CELL_STATE_ACTIVE);
}

void ZPSettingsManager::unselectAllForList(const ZPClipList& list) {
    for (const auto& item : list.itemList) {
        auto* cell = dynamic_cast<ZPOptionCell*>(item.get());
        // Only active cells are touched, so a cell in some other state keeps it.
        if (cell && cell->zpGetState() == ZPOptionCell::ZP_CELL_STATE_ACTIVE) {
            cell->zpSetState(ZPOptionCell::ZP_CELL_STATE_NORMAL);
        }
    }
}

void ZPSettingsManager::initializeFingerprintControllerPositionOptions() {
    if (!body_) return;
    auto* right = body_->child<ZPOptionCell>("zpOptControllerRight");
    auto* left = body_->child<ZPOptionCell>("zpOptControllerLeft");
    // Pairs each cell with the page of the art it shows: 1 for right, 2 for left. A missing cell
    // is skipped without affecting the other.
    for (auto [cell, page] : {std::pair{right, 1}, std::pair{left, 2}}) {
        if (!cell) continue;
        auto art = createAs<platform::Clip>("ZPCtrlFingerprintOption");
        if (art) {
            art->gotoAndStop(page);
            cell->zpSetContent(art);
        }
        cell->addLifetimeListener(platform::TouchEvent::TOUCH_TAP, [](platform::Event& event) {
            ZPSettingsManager::getInstance().onClickFingerprintCtrlPosition(
                dynamic_cast<const platform::DisplayObject*>(event.target()));
        });
    }
    // The marks come from the stored setting, once both cells have their art and listeners.
    if (ZPGlobal::getInstance().isFingerprintGameControllerOnRight()) {
        setCellStates(right, left);
    } else {
        setCellStates(left, right);
    }
}

void ZPSettingsManager::onClickFingerprintCtrlPosition(const platform::DisplayObject* target) {
    // Looked up again at each tap instead of being kept from the setup, since body_ is replaced
    // whenever the page starts.
    auto* right = body_ ? body_->child<ZPOptionCell>("zpOptControllerRight") : nullptr;
    auto* left = body_ ? body_->child<ZPOptionCell>("zpOptControllerLeft") : nullptr;
    const bool onRight = target && target == right;
    // Both cells are set on each tap, so exactly one is marked: a tap on the left cell turns the
    // right one to normal and stores false.
    onRight ? setCellStates(right, left) : setCellStates(left, right);
    ZPGlobal::getInstance().changeFingerprintGameControllerPositionState(onRight);
}
