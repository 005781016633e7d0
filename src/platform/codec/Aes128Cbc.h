#pragma once

#include <optional>

#include "platform/codec/Bytes.h"

namespace platform {

// AES-128 in CBC mode with PKCS#5 padding. Keys and IVs are 16 bytes; other sizes, and inputs
// of 2 GiB or more, give nullopt.
struct AesCbcMessage {
    Bytes iv;
    Bytes ciphertext;
};

std::optional<Bytes> aes128CbcEncrypt(ByteView key, ByteView iv, ByteView plaintext);

// Encrypts under a fresh random IV, returned with the ciphertext.
std::optional<AesCbcMessage> aes128CbcEncryptWithRandomIv(ByteView key, ByteView plaintext);

// Nullopt on a wrong key or IV size, a length that is not whole blocks, or bad padding.
std::optional<Bytes> aes128CbcDecrypt(ByteView key, ByteView iv, ByteView ciphertext);

}  // namespace platform
