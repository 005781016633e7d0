#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"

namespace platform {

// A plain text leaf drawn with a font of the system. Without a fixed box it measures its text.
class TextField : public DisplayObject {
public:
    enum class Align { Left, Center, Right };
    struct Format {
        std::string family = "DejaVu Sans";
        double size = 12;
        std::uint32_t color = 0xff000000;  // 0xAARRGGBB
        bool bold = false;
        Align align = Align::Left;
        bool operator==(const Format&) const = default;
    };

    TextField();

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const Format& format() const { return format_; }
    void setFormat(const Format& format);
    // A fixed box the text is laid out in (aligned within its width); 0 x 0 means "measure".
    void setBox(double boxWidth, double boxHeight);

    const Art* art() const override;
    const std::string* displayedText() const override { return &text_; }

private:
    void relayout();
    std::string text_;
    Format format_;
    double boxWidth_ = 0, boxHeight_ = 0;
    std::shared_ptr<const Art> art_;
};

}  // namespace platform
