#include "platform/codec/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

bool isAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// libcrypto skips surrounding whitespace and reads "=" anywhere, so the shape is checked here.
// Returns the number of "=" at the end, or nullopt when the text is malformed.
std::optional<std::size_t> paddingOf(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!isAlphabet(text[i])) return std::nullopt;
    }
    return padding;
}

}  // namespace

std::string base64Encode(ByteView bytes) {
    // Whole groups of three bytes per call, so no "=" lands mid-text and int lengths never
    // overflow.
    constexpr std::size_t kChunk = 3 << 20;
    std::string text;
    text.reserve(4 * ((bytes.size() + 2) / 3));
    std::string piece(4 * kChunk / 3 + 1, '\0');  // with libcrypto's NUL
    for (std::size_t start = 0; start < bytes.size(); start += kChunk) {
        const ByteView chunk = bytes.subspan(start, std::min(kChunk, bytes.size() - start));
        const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(piece.data()),
                                           chunk.data(), static_cast<int>(chunk.size()));
        text.append(piece.data(), static_cast<std::size_t>(length));
    }
    return text;
}

std::optional<Bytes> base64Decode(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const std::optional<std::size_t> padding = paddingOf(text);
    if (!padding) return std::nullopt;
    Bytes bytes(text.size() / 4 * 3);
    const int length =
        EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    // libcrypto counts the "=" fill as zero bytes.
    bytes.resize(static_cast<std::size_t>(length) - *padding);
    return bytes;
}

}  // namespace platform
