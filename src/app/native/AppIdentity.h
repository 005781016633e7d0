#pragma once

#include <string>

// What the program says about itself to the native halves.
struct AppIdentity {
    std::string name;
    std::string version;
    std::string bundleId;
};
