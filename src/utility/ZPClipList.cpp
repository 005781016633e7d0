/*
 * Places items one after another along one axis and turns a tap on an item into a callback with
 * its index. A running offset holds the place of the next item; it grows by the size an item has
 * when added, so a later change of size moves no neighbour. An optional end square is put behind
 * the last item again after each addition.
 */
#include "utility/ZPClipList.h"

#include <algorithm>
#include <string>

#include "platform/app/Log.h"
#include "platform/display/DrawnArt.h"
#include "platform/events/TouchEvent.h"

ZPClipList::ZPClipList(bool horizontalList, int interspacing)
    : isHorizontal(horizontalList), interspaceSize(interspacing) {}

void ZPClipList::zpAddItem(const std::shared_ptr<platform::DisplayObject>& item,
                           bool ignoreClickEvent) {
    if (!item) return;
    item->setPosition(currentOffsetX, currentOffsetY);
    // Only the offset along the list's axis grows: items 50 wide with a gap of 5 start at 0, 55
    // and 110.
    if (isHorizontal) {
        currentOffsetX += item->width() + interspaceSize;
    } else {
        currentOffsetY += item->height() + interspaceSize;
    }
    addChild(item);
    itemList.push_back(item);
    placeEndShapeAfterLastItem();
    if (ignoreClickEvent) return;
    // An item can outlive the list, so its listener holds the list weakly and does nothing once it
    // is gone. The list must already be owned by a shared_ptr here, or taps are ignored.
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    item->addLifetimeListener(
        platform::TouchEvent::TOUCH_TAP, [self, this](platform::Event& event) {
            if (self.lock()) onItemTapped(dynamic_cast<platform::DisplayObject*>(event.target()));
        });
}

std::shared_ptr<platform::DisplayObject> ZPClipList::zpGetItemAtIndex(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= itemList.size()) return nullptr;
    return itemList[index];
}

std::shared_ptr<platform::DisplayObject> ZPClipList::zpGetLastItem() const {
    return itemList.empty() ? nullptr : itemList.back();
}

void ZPClipList::zpSetBottomPadding(int padding) {
    // The old square goes first, so repeated calls do not pile squares up.
    if (endShape_) removeChild(endShape_.get());
    endShape_.reset();
    if (padding <= 0) return;
    auto square = std::make_shared<platform::DrawnArt>();
    square->rect({0, 0, static_cast<double>(padding), static_cast<double>(padding)}, 0, 0);
    endShape_ = std::make_shared<platform::Shape>(square);
    addChild(endShape_);
    placeEndShapeAfterLastItem();
}

void ZPClipList::onItemTapped(platform::DisplayObject* tapped) {
    if (!tapped) return;
    const auto found = std::find_if(itemList.begin(), itemList.end(),
                                    [tapped](const auto& item) { return item.get() == tapped; });
    const int position = found == itemList.end() ? -1 : static_cast<int>(found - itemList.begin());
    if (onItemClicked) {
        // A copy: the handler may rebuild the page and this list with it.
        ItemClicked callback = onItemClicked;
        callback(*tapped, position);
    } else {
        platform::log("Clicked item at index: " + std::to_string(position));
    }
}

// Measures from the last item itself, not the running offset, so the gap is left out: an item at
// 55 that is 50 wide puts the square at 105.
void ZPClipList::placeEndShapeAfterLastItem() {
    if (!endShape_) return;
    const auto last = zpGetLastItem();
    if (!last) {
        endShape_->setPosition(0, 0);
    } else if (isHorizontal) {
        endShape_->setPosition(last->x() + last->width(), 0);
    } else {
        endShape_->setPosition(0, last->y() + last->height());
    }
}
