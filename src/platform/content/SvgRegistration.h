#pragma once

#include <string_view>

#include "platform/geom/Point.h"

namespace platform {

// Where the point (0, 0) of an SVG document's viewBox lies in its viewport, in pixels: the
// origin SvgArt needs so that the viewBox origin becomes the art's registration point.
// (0, 0) for a document without a viewBox.
Point svgRegistrationOrigin(std::string_view svg);

}  // namespace platform
