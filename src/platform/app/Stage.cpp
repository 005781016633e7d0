/*
 * Fits the stage into a window and runs its frames, keeping the touch router on the same root clip
 * as the stage.
 */
#include "platform/app/Stage.h"

#include <algorithm>

namespace platform {

ShowAllViewport ShowAllViewport::fit(double stageWidth, double stageHeight, double windowWidth,
                                     double windowHeight) {
    // The default result has scale 1, so windowToStage never divides by zero.
    if (stageWidth <= 0 || stageHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {};
    // The tighter axis decides: a 1136x640 stage in a 2272x1440 window gets min(2, 2.25) = 2, with
    // offsets 0 and 80.
    double scale = std::min(windowWidth / stageWidth, windowHeight / stageHeight);
    return {scale, (windowWidth - stageWidth * scale) / 2,
            (windowHeight - stageHeight * scale) / 2};
}

Stage::Stage(int width, int height, double frameRate)
    : width_(width),
      height_(height),
      frameRate_(frameRate),
      lastRunningRate_(frameRate > 0 ? frameRate : 60),
      root_(std::make_shared<Clip>()),
      touches_(root_) {}

double Stage::frameMs() const {
    return 1000.0 / (frameRate_ > 0 ? frameRate_ : lastRunningRate_);
}

void Stage::setRoot(std::shared_ptr<Clip> root) {
    root_ = std::move(root);
    touches_.setRoot(root_);
}

void Stage::advanceFrame() {
    if (frameRate_ > 0) lastRunningRate_ = frameRate_;
    ++frameCount_;
    // This copy keeps the clip alive and the same for both steps, even if setRoot() is called
    // meanwhile.
    auto root = root_;
    root->advanceFrame();
    Event enterFrame(Event::ENTER_FRAME);
    root->dispatchEvent(enterFrame);
}

}  // namespace platform
