/*
 * Works on named children of the cell's clip, each looked up when needed and skipped if absent.
 * The content box is measured once at creation, and later pictures are scaled and centred against
 * that stored measurement. A state change turns the tick and the background together, and the
 * bullet stripe starts hidden.
 */
#include "widgets/ZPOptionCell.h"

#include <string>

#include "platform/display/TextField.h"

namespace {

constexpr double kRollOverScale = 1.1;

}  // namespace

void ZPOptionCell::bindLibraryClasses(platform::Library& library) {
    library.bind<ZPOptionCell>("ZPOptionCell");
}

ZPOptionCell::ZPOptionCell() : ZPBaseClipButton(Feedback{kRollOverScale, platform::Ease::Linear}) {}

void ZPOptionCell::onCreated() {
    ZPBaseClipButton::onCreated();
    // Must come before the first zpSetContent, which removes the placeholder this measures.
    if (auto* box = child<platform::DisplayObject>("zpContent")) box_ = box->localBounds();
    zpShowLabelBulletCost(false, 0);
}

void ZPOptionCell::zpSetState(int state) {
    cellState = state;
    const bool active = state == ZP_CELL_STATE_ACTIVE;
    if (auto* tick = child<platform::DisplayObject>("green_tick")) tick->setVisible(active);
    if (auto* background = child<platform::Clip>("zpCellBgState")) {
        background->gotoAndStop(active ? 1 : 2);
    }
}

void ZPOptionCell::zpSetContent(const std::shared_ptr<platform::DisplayObject>& item) {
    auto* box = child<platform::DisplayObjectContainer>("zpContent");
    if (!box || !item) return;
    const double itemWidth = item->width();
    const double itemHeight = item->height();
    // An item with no size cannot be fitted; it goes in as it is.
    if (itemWidth > 0 && itemHeight > 0) {
        // A 200 x 100 item in an 80 x 80 box gets 80 / 200 = 0.4.
        const double factor =
            itemWidth >= itemHeight ? box_.width / itemWidth : box_.height / itemHeight;
        // Both axes take the same factor on top of the item's own scale, so its proportions stay.
        item->setScaleX(item->scaleX() * factor);
        item->setScaleY(item->scaleY() * factor);
    }
    // The item's box is centred, wherever its art is registered.
    const platform::Rect placed = item->localMatrix().applyToRect(item->localBounds());
    // With placed.x -40 and width 80 in a box from 0 to 100, an item at x 0 moves to 0 + 40 + 0 +
    // 10 = 50.
    item->setPosition(item->x() - placed.x + box_.x + (box_.width - placed.width) / 2,
                      item->y() - placed.y + box_.y + (box_.height - placed.height) / 2);
    box->removeChildren();
    box->addChild(item);
}

void ZPOptionCell::zpShowLabelBulletCost(bool show, int countBullet) {
    auto* stripe = child<platform::DisplayObjectContainer>("stripe_bullets_cost");
    if (!stripe) return;
    stripe->setVisible(show);
    if (auto* label = stripe->child<platform::TextField>("lblNumber")) {
        label->setText(std::to_string(countBullet));
    }
}
