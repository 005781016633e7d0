#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/Library.h"
#include "platform/geom/Rect.h"
#include "widgets/ZPBaseClipButton.h"

// A framed choice of the settings page: a picture fitted into its content box, a tick and a
// lit background while it is the chosen option, and a stripe that can show a bullet cost.
class ZPOptionCell : public ZPBaseClipButton {
public:
    static constexpr int ZP_CELL_STATE_ACTIVE = 0;
    static constexpr int ZP_CELL_STATE_NORMAL = 1;

    static void bindLibraryClasses(platform::Library& library);

    ZPOptionCell();

    void onCreated() override;

    void zpSetState(int state);
    int zpGetState() const { return cellState; }
    // The item replaces what the box held, scaled so its longer side fills the box, centred.
    void zpSetContent(const std::shared_ptr<platform::DisplayObject>& item);
    void zpShowLabelBulletCost(bool show = false, int countBullet = 0);

    int cellState = ZP_CELL_STATE_NORMAL;

private:
    // The content box's size as authored, before any picture replaced its placeholder.
    platform::Rect box_;
};
