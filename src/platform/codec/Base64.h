#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/codec/Bytes.h"

namespace platform {

// Standard alphabet, "=" fill, no line breaks.
std::string base64Encode(ByteView bytes);

// Nullopt unless the text is whole groups of four standard-alphabet characters with at most two
// "=" at the very end (no whitespace, no line breaks), under 2 GiB.
std::optional<Bytes> base64Decode(std::string_view text);

}  // namespace platform
