#pragma once

#include "platform/display/Library.h"
#include "widgets/ZPScroller.h"

// A column paged by `btnScrollUp` and `btnScrollDown`; the wheel anywhere over it and a vertical
// drag of its content scroll it too.
class ZPScrollVertical : public ZPScroller {
public:
    // The editor's class of the settings page's body.
    static void bindLibraryClasses(platform::Library& library) {
        library.bind<ZPScrollVertical>("scrollSettingsVertical");
    }

    ZPScrollVertical() : ZPScroller({Axis::Vertical, "btnScrollUp", "btnScrollDown", true, true}) {}
};
