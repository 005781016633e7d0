#pragma once

#include "ZPGooglePlayServices/ZPGooglePlayServices.h"

// The Play services extension where the program has no native half: unsupported, no managers.
class ZPGooglePlayServicesFallback : public ZPGooglePlayServices {
public:
    bool zpIsSupported() const override { return false; }
};
