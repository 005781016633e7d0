#pragma once

#include <memory>

#include "game/ZPGameUtils.h"
#include "game/ZPTapBinding.h"

// The how-to-play page: a pager of instruction screens turned by two arrows, a close button,
// and on the last screen a play-now button that starts a run.
class ZPHowToPlayManager : public ZPGameUtils {
public:
    // Where the play-now button stands on the menu clip.
    static constexpr double PLAY_NOW_X = 879;
    static constexpr double PLAY_NOW_Y = 122.4;

    static ZPHowToPlayManager& getInstance();

    // Hides the loading overlay, unbinds the page's buttons and takes the play-now button away.
    void resetAll();
    // Binds the buttons and shows the first screen.
    void startHowToPlayPage();
    // Back to the home page.
    void closeHowToPlayPage();

    // The play-now button while it is shown.
    std::shared_ptr<platform::DisplayObject> bPlayNow;

private:
    ZPHowToPlayManager();
    void onClickLeftArrowBtn();
    void onClickRightArrowBtn();
    void onPageFrameChanged(int pageIndex);
    void removePlayNow();

    ZPTapBinding closeButton_, leftArrow_, rightArrow_;
};
