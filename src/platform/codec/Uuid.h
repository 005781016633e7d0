#pragma once

#include <optional>
#include <string>

namespace platform {

// A random (version 4) UUID in lower case, e.g. "1b4e28ba-2fa1-41d2-883f-0016d3cca427".
// Nullopt when the system random source fails.
std::optional<std::string> randomUuid();

}  // namespace platform
