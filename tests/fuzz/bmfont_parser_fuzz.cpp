// The BMFont descriptor parser on any text: never a crash, a hang or a throw, and the measures
// and the drawing of a line stay within what was read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/graphics/BitmapData.h"
#include "utility/BMFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string descriptor(reinterpret_cast<const char*>(data), size);
    BMFont font;
    font.parseFont(descriptor);
    const std::string sample = "Score: 0123456789 Go!!";
    (void)font.getEstimatedTextWidth(sample);
    (void)font.getEstimatedTextHeight(sample);
    static const platform::BitmapData sheet(32, 32);
    font.addSheet(0, sheet);
    platform::BitmapData target(64, 32);
    font.drawString(target, 2, 2, sample);
    return 0;
}
