#include "common/MyConstants.h"
#include "game/ZPGameUtils.h"
#include "game/ZPGlobal.h"
#include "platform/events/Event.h"

namespace {

// Going back from the page after such a switch hides the clip instead.
constexpr int kHideOnGoingBack = -100;

std::shared_ptr<platform::Clip> clipOrMenu(std::shared_ptr<platform::Clip> targetClip) {
    return targetClip ? std::move(targetClip) : ZPGameUtils::zpGameMenu();
}

}  // namespace

void ZPGlobal::gotoPage(int pageFrame, std::shared_ptr<platform::Clip> targetClip,
                        bool hideOnGoingToBack) {
    const auto target = clipOrMenu(std::move(targetClip));
    if (!target || pageFrame <= 0) return;
    previousFrame = hideOnGoingToBack ? kHideOnGoingBack : target->currentPage();
    target->gotoAndStop(pageFrame);
    // Also when the page was already shown: its listeners refill it.
    platform::Event changed(MyConstants::ON_MENU_PAGE_CHANGED);
    dispatchEvent(changed);
}

void ZPGlobal::gotoPreviousPage(std::shared_ptr<platform::Clip> targetClip) {
    if (previousFrame > 0) {
        gotoPage(previousFrame, std::move(targetClip));
    } else if (previousFrame == kHideOnGoingBack) {
        if (const auto target = clipOrMenu(std::move(targetClip))) target->setVisible(false);
        previousFrame = 0;
    }
}
