#pragma once

#include "platform/geom/Rect.h"

// The area a screenshot option takes from a source of width w and height h, in the source's
// own space; the full option and unknown options take the whole source.
platform::Rect zpScreenshotArea(double w, double h, int screenshotOption);
