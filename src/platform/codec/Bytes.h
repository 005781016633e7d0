/*
 * Shares one owning byte buffer and one non-owning view, with copying conversions to and from
 * text.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline Bytes toBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Copies each byte unchanged, zeros included; nothing checks that the result is valid UTF-8.
inline std::string toText(ByteView bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace platform
