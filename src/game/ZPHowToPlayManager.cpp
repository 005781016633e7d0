/*
 * Turns the instruction pages and offers the start of a run at their end. startHowToPlayPage binds
 * the three buttons and goes to page 1; each arrow handler then moves the pager by at most one
 * page, sets the arrows to match and finishes in onPageFrameChanged, which shows the play-now
 * button on the last page only. That button is a child of the menu clip, not of the pager, so
 * turning a page does not hide it: removePlayNow has to take it off.
 */
#include "game/ZPHowToPlayManager.h"

#include "common/MyUtil.h"
#include "game/GameSession.h"
#include "game/ZPGameEvents.h"
#include "game/ZPGameUI.h"
#include "game/ZPMenuChild.h"
#include "platform/app/Log.h"
#include "platform/events/TouchEvent.h"
#include "widgets/ZPBaseClipButton.h"

namespace {

// Returns the session's own slot by reference, so getInstance can fill it on first use.
std::unique_ptr<ZPHowToPlayManager>& theManager() {
    return GameSession::current().howToPlay;
}

platform::Clip* pager() {
    return zpMenuChild<platform::Clip>("htp_pager");
}

void enableArrow(const char* name, bool enable) {
    if (auto* arrow = zpMenuChild<ZPBaseClipButton>(name)) arrow->zpSetEnabled(enable);
}

}  // namespace

ZPHowToPlayManager::ZPHowToPlayManager() {
    platform::log("ZPHowToPlayManager -> started");
}

ZPHowToPlayManager& ZPHowToPlayManager::getInstance() {
    auto& manager = theManager();
    if (!manager) manager.reset(new ZPHowToPlayManager());
    return *manager;
}

void ZPHowToPlayManager::resetAll() {
    ZPGameUI::showGenericLoading(false);
    closeButton_.unbind();
    leftArrow_.unbind();
    rightArrow_.unbind();
    removePlayNow();
}

void ZPHowToPlayManager::startHowToPlayPage() {
    ZPGameUI::showGenericLoading(false);
    closeButton_.bindOnce(zpMenuChild("btn_close_how_to_play"),
                          [] { ZPHowToPlayManager::getInstance().closeHowToPlayPage(); });
    leftArrow_.bindOnce(zpMenuChild("btn_htp_page_left"),
                        [] { ZPHowToPlayManager::getInstance().onClickLeftArrowBtn(); });
    rightArrow_.bindOnce(zpMenuChild("btn_htp_page_right"),
                         [] { ZPHowToPlayManager::getInstance().onClickRightArrowBtn(); });
    // The pager may still stand on a later page from the last visit, so the page and both arrows
    // are set back together.
    if (auto* screens = pager()) screens->gotoAndStop(1);
    enableArrow("btn_htp_page_left", false);
    enableArrow("btn_htp_page_right", true);
}

void ZPHowToPlayManager::closeHowToPlayPage() {
    resetAll();
    ZPGameUI::showHomePage();
}

void ZPHowToPlayManager::onClickLeftArrowBtn() {
    platform::Clip* screens = pager();
    if (!screens) return;
    // With 3 pages, a tap on page 3 switches the right arrow back on and goes to 2; the next goes
    // to 1 and switches the left arrow off.
    if (screens->currentPage() > 1) {
        enableArrow("btn_htp_page_right", true);
        screens->gotoAndStop(screens->currentPage() - 1);
    }
    if (screens->currentPage() <= 1) enableArrow("btn_htp_page_left", false);
    onPageFrameChanged(screens->currentPage());
}

void ZPHowToPlayManager::onClickRightArrowBtn() {
    platform::Clip* screens = pager();
    if (!screens) return;
    if (screens->currentPage() < screens->totalPages()) {
        enableArrow("btn_htp_page_left", true);
        screens->gotoAndStop(screens->currentPage() + 1);
    }
    // The page is read again after the move, so the arrow is switched off on arrival at the last
    // page, not one tap later.
    if (screens->currentPage() >= screens->totalPages()) {
        enableArrow("btn_htp_page_right", false);
    }
    onPageFrameChanged(screens->currentPage());
}

void ZPHowToPlayManager::onPageFrameChanged(int pageIndex) {
    // Removing first means there is at most one button, even when this runs twice for the last
    // page.
    removePlayNow();
    platform::Clip* screens = pager();
    const auto menu = zpGameMenu();
    // Pages count from 1, so the last page's number equals totalPages.
    if (!screens || !menu || pageIndex != screens->totalPages()) return;
    bPlayNow = MyUtil::createInstance("btnPlayNow");
    if (!bPlayNow) return;
    // On the menu clip itself, above everything of the page; named for the driver's paths.
    bPlayNow->setName("btnPlayNow");
    bPlayNow->setPosition(PLAY_NOW_X, PLAY_NOW_Y);
    menu->addChild(bPlayNow);
    // The listener belongs to the button; a shared pointer in it would make the button keep itself
    // alive.
    std::weak_ptr<platform::DisplayObject> button = bPlayNow;
    bPlayNow->addLifetimeListener(platform::TouchEvent::TOUCH_TAP, [button](platform::Event&) {
        // The locked pointer keeps the button alive while its parent and the manager let go of it
        // below.
        const auto tapped = button.lock();
        if (!tapped) return;
        if (tapped->parent()) tapped->parent()->removeChild(tapped.get());
        ZPHowToPlayManager& manager = ZPHowToPlayManager::getInstance();
        // The field is cleared only if it still holds the tapped button, not a newer one.
        if (manager.bPlayNow == tapped) manager.bPlayNow.reset();
        ZPGameEvents::START();
    });
}

void ZPHowToPlayManager::removePlayNow() {
    if (!bPlayNow) return;
    if (bPlayNow->parent()) bPlayNow->parent()->removeChild(bPlayNow.get());
    bPlayNow.reset();
}
