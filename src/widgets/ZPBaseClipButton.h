#pragma once

#include "platform/display/Clip.h"
#include "platform/display/Library.h"
#include "platform/tween/Ease.h"

// A menu button: page 1 is its enabled look, page 2 its disabled look. It takes the touches of
// its children (a tap's target is the button itself) and grows a little, with a sound, while a
// touch point or the pointer is over it.
class ZPBaseClipButton : public platform::Clip {
public:
    // The editor's arrow buttons of the settings scrollers and of the how-to-play pages.
    static void bindLibraryClasses(platform::Library& library);

    ZPBaseClipButton() = default;

    void onCreated() override;

    // A disabled button takes no touches and shows its disabled look, when it has one.
    void zpSetEnabled(bool pEnable);
    bool isEnabled() const { return enabled_; }

protected:
    // How far the roll-over grows the clip, and how.
    struct Feedback {
        double scale;
        platform::EaseSpec ease;
    };
    explicit ZPBaseClipButton(Feedback feedback) : feedback_(feedback) {}

private:
    void zpOnMouseEnter();
    void zpOnMouseExit();

    static constexpr double kFeedbackSeconds = 0.15;
    Feedback feedback_{1.15, platform::Ease::QuadOut};
    bool enabled_ = true;
};
