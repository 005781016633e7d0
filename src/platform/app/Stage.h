#pragma once

#include <memory>

#include "platform/display/Clip.h"
#include "platform/geom/Point.h"
#include "platform/input/TouchRouter.h"

namespace platform {

// Where the stage lands in a window under show-all scaling: uniformly scaled to fit, centred,
// letterboxed.
struct ShowAllViewport {
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;

    static ShowAllViewport fit(double stageWidth, double stageHeight, double windowWidth,
                               double windowHeight);
    Point windowToStage(Point window) const {
        return {(window.x - offsetX) / scale, (window.y - offsetY) / scale};
    }
};

// The authored stage: its size, frame rate, root clip and touch routing.
class Stage {
public:
    Stage(int width, int height, double frameRate);

    int width() const { return width_; }
    int height() const { return height_; }
    // 0 stops the frames; timers go on.
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps) { frameRate_ = fps < 0 ? 0 : fps; }
    // The length of a frame at the frame rate, or at the last one that was not 0.
    double frameMs() const;

    const std::shared_ptr<Clip>& root() const { return root_; }
    void setRoot(std::shared_ptr<Clip> root);
    TouchRouter& touches() { return touches_; }

    // Advances the nested animations and sends the per-frame notification to the root.
    void advanceFrame();
    std::uint64_t frameCount() const { return frameCount_; }

private:
    int width_, height_;
    double frameRate_;
    double lastRunningRate_;
    std::shared_ptr<Clip> root_;
    TouchRouter touches_;
    std::uint64_t frameCount_ = 0;
};

}  // namespace platform
