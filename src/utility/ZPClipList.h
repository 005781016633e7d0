#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"

// Lines clips up in a row or a column with a gap between them, in the order they are added,
// and reports a tap on an item with the item's position in the list.
class ZPClipList : public platform::DisplayObjectContainer {
public:
    // The tapped object and its position in the list (-1 when it is not one of the items).
    using ItemClicked = std::function<void(platform::DisplayObject& item, int position)>;

    explicit ZPClipList(bool horizontalList = true, int interspacing = 0);

    // None adds nothing.
    void zpAddItem(const std::shared_ptr<platform::DisplayObject>& item,
                   bool ignoreClickEvent = false);
    std::size_t zpCountItems() const { return itemList.size(); }
    // None when the index is outside the list.
    std::shared_ptr<platform::DisplayObject> zpGetItemAtIndex(int index) const;
    std::shared_ptr<platform::DisplayObject> zpGetLastItem() const;
    // A blank square of that side after the last item, so a scroller can show past it; 0 or
    // less takes it away.
    void zpSetBottomPadding(int padding = 0);

    bool isHorizontal;
    int interspaceSize;
    double currentOffsetX = 0;
    double currentOffsetY = 0;
    std::vector<std::shared_ptr<platform::DisplayObject>> itemList;
    ItemClicked onItemClicked;

private:
    void onItemTapped(platform::DisplayObject* tapped);
    void placeEndShapeAfterLastItem();

    std::shared_ptr<platform::Shape> endShape_;
};
