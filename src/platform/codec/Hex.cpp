#include "platform/codec/Hex.h"

#include <openssl/crypto.h>
#include <openssl/err.h>

#include <algorithm>
#include <cctype>

namespace platform {

std::string hexEncode(ByteView bytes) {
    if (bytes.empty()) return {};
    // libcrypto writes upper case and a terminating NUL.
    std::string text(bytes.size() * 2 + 1, '\0');
    std::size_t length = 0;
    if (OPENSSL_buf2hexstr_ex(text.data(), text.size(), &length, bytes.data(), bytes.size(),
                              '\0') != 1) {
        return {};
    }
    text.resize(bytes.size() * 2);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<Bytes> hexDecode(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    if (text.empty()) return Bytes{};
    // libcrypto reads a NUL-terminated string, so an embedded NUL must not end it early.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string terminated(text);
    Bytes bytes(text.size() / 2);
    std::size_t length = 0;
    if (OPENSSL_hexstr2buf_ex(bytes.data(), bytes.size(), &length, terminated.c_str(), '\0') != 1 ||
        length != bytes.size()) {
        ERR_clear_error();  // a bad digit is our caller's answer, not a pending libcrypto error
        return std::nullopt;
    }
    return bytes;
}

}  // namespace platform
