#pragma once

#include "platform/display/Clip.h"
#include "platform/display/Library.h"

// The menu's backdrop, one page per theme: it shows the chosen theme's when it is made.
class ZPStartBackground : public platform::Clip {
public:
    static void bindLibraryClasses(platform::Library& library) {
        library.bind<ZPStartBackground>("ZPStartBackground");
    }
    void onCreated() override;
};
