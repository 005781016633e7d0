#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/codec/Bytes.h"

namespace platform {

// The 16-byte MD5 digest. Nullopt only when libcrypto refuses MD5 (e.g. a FIPS-only build).
std::optional<Bytes> md5(ByteView data);
std::optional<Bytes> md5(std::string_view text);

// The digest as 32 lower-case hex digits.
std::optional<std::string> md5Hex(ByteView data);
std::optional<std::string> md5Hex(std::string_view text);

}  // namespace platform
