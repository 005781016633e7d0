/*
 * Hashes bytes or text in one libcrypto call, with the hex variants passing that digest through
 * hexEncode.
 */
#include "platform/codec/Md5.h"

#include <openssl/evp.h>

#include "platform/codec/Hex.h"

namespace platform {

std::optional<Bytes> md5(ByteView data) {
    // Sized for libcrypto's largest digest, then cut below to the length it reports.
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr) != 1) {
        return std::nullopt;
    }
    digest.resize(size);
    return digest;
}

// Views the characters in place; a terminating NUL is not hashed.
std::optional<Bytes> md5(std::string_view text) {
    return md5(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::string> md5Hex(ByteView data) {
    std::optional<Bytes> digest = md5(data);
    if (!digest) return std::nullopt;
    return hexEncode(*digest);
}

std::optional<std::string> md5Hex(std::string_view text) {
    std::optional<Bytes> digest = md5(text);
    if (!digest) return std::nullopt;
    return hexEncode(*digest);
}

}  // namespace platform
