#pragma once

#include "platform/display/Library.h"
#include "widgets/ZPScroller.h"

// A row paged by `btnScrollLeft` and `btnScrollRight`; the wheel pages it over its arrows.
class ZPScrollHorizontal : public ZPScroller {
public:
    // The editor's class of the settings page's option rows.
    static void bindLibraryClasses(platform::Library& library) {
        library.bind<ZPScrollHorizontal>("scrollSettingsHoriz");
    }

    ZPScrollHorizontal()
        : ZPScroller({Axis::Horizontal, "btnScrollLeft", "btnScrollRight", false, false}) {}
};
