#pragma once

#include "platform/display/Clip.h"
#include "platform/display/Library.h"

// The menu's backdrop, one page per theme: it shows the chosen theme's when it is made. One made
// with the stage, before the game has started, asks at its first frame instead.
class ZPStartBackground : public platform::Clip {
public:
    static void bindLibraryClasses(platform::Library& library) {
        library.bind<ZPStartBackground>("ZPStartBackground");
    }
    void onCreated() override;
    void advanceFrame() override;

protected:
    // Until it has asked.
    bool needsFrames() const override { return Clip::needsFrames() || !asked_; }

private:
    void showChosenTheme();
    bool asked_ = false;
};
