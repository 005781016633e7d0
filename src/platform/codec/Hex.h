#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/codec/Bytes.h"

namespace platform {

// Two lower-case hex digits per byte, no separators.
std::string hexEncode(ByteView bytes);

// Accepts upper and lower case. Nullopt on an odd length or any non-hex character.
std::optional<Bytes> hexDecode(std::string_view text);

}  // namespace platform
