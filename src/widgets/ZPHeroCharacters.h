#pragma once

#include "platform/display/Clip.h"
#include "platform/display/Library.h"

// The hero's picture, one page per skin: it shows the chosen skin when it is made.
class ZPHeroCharacters : public platform::Clip {
public:
    static void bindLibraryClasses(platform::Library& library) {
        library.bind<ZPHeroCharacters>("ZPHeroCharacters");
    }
    void onCreated() override;
};
