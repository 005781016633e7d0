#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"

namespace platform {

// A leaf that draws a piece of art (vector art from the content, or a shape drawn by code).
class Shape : public DisplayObject {
public:
    Shape() = default;
    explicit Shape(std::shared_ptr<const Art> art) : art_(std::move(art)) {}

    const Art* art() const override { return art_.get(); }
    void setArt(std::shared_ptr<const Art> art) { art_ = std::move(art); }

private:
    std::shared_ptr<const Art> art_;
};

}  // namespace platform
