/*
 * Builds a UUID from 16 random bytes, with six bits overwritten to mark its version and variant.
 */
#include "platform/codec/Uuid.h"

#include <openssl/err.h>
#include <openssl/rand.h>

#include "platform/codec/Bytes.h"
#include "platform/codec/Hex.h"

namespace platform {

std::optional<std::string> randomUuid() {
    Bytes bytes(16);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    // Keeps the low four random bits: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // 32 digits, cut below into 8-4-4-4-12.
    const std::string hex = hexEncode(bytes);
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' +
           hex.substr(16, 4) + '-' + hex.substr(20);
}

}  // namespace platform
