#pragma once

#include <memory>
#include <string>

#include "platform/display/Library.h"
#include "platform/graphics/BitmapData.h"

// A fresh instance of a library class drawn alone: on one of its pages (0: as created), on a
// checkerboard that shows its transparent parts, sized to its bounds plus a margin.
// Null with the reason in `error` for an unknown class or page.
std::shared_ptr<platform::BitmapData> drawClassPicture(platform::Library& library,
                                                       const std::string& className, int page,
                                                       std::string& error);

// Grey and white squares that show what a picture leaves transparent.
void paintCheckerboard(platform::BitmapData& picture);
