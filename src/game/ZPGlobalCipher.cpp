/*
 * Encrypts and decrypts text under one key rule and one byte layout. Both directions get their key
 * from aesKey, and the IV travels in front of the ciphertext so that decryption can find it. The
 * first step that fails ends the call with none.
 */
#include "game/ZPGlobal.h"
#include "platform/codec/Aes128Cbc.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Hex.h"
#include "platform/codec/Md5.h"

namespace {

constexpr std::size_t kKeyTextLength = 32;
constexpr std::size_t kIvLength = 16;

// The 16 AES key bytes the key text stands for; none when it is not 32 hex digits.
std::optional<platform::Bytes> aesKey(const std::string& keyText, bool applyMD5onKey) {
    const std::optional<std::string> effective =
        applyMD5onKey ? platform::md5Hex(keyText) : std::optional<std::string>(keyText);
    // Two hex digits make one key byte, so 32 digits give 16 bytes. A key text of "abcd" is
    // refused here as it stands, but passes with applyMD5onKey, because an MD5 digest is 32 hex
    // digits long.
    if (!effective || effective->size() != kKeyTextLength) return std::nullopt;
    return platform::hexDecode(*effective);
}

}  // namespace

ZPGlobal::Text ZPGlobal::getMD5FromString(const Text& text) {
    if (!text) return std::nullopt;
    return platform::md5Hex(*text);
}

ZPGlobal::Text ZPGlobal::encryptString(const Text& plainText, const Text& keyText,
                                       bool applyMD5onKey) {
    if (!plainText || !keyText) return std::nullopt;
    const auto key = aesKey(*keyText, applyMD5onKey);
    if (!key) return std::nullopt;
    const auto message =
        platform::aes128CbcEncryptWithRandomIv(*key, platform::toBytes(*plainText));
    if (!message) return std::nullopt;
    // A 16-byte ciphertext gives 32 stored bytes, which decryptString splits again at byte 16.
    platform::Bytes stored = message->iv;
    stored.insert(stored.end(), message->ciphertext.begin(), message->ciphertext.end());
    return platform::base64Encode(stored);
}

ZPGlobal::Text ZPGlobal::decryptString(const Text& cipherText, const Text& keyText,
                                       bool applyMD5onKey) {
    if (!cipherText || !keyText) return std::nullopt;
    const auto key = aesKey(*keyText, applyMD5onKey);
    if (!key) return std::nullopt;
    const auto stored = platform::base64Decode(*cipherText);
    // Taking the first 16 bytes below needs at least that many. Exactly 16 passes with an empty
    // ciphertext, and the decryption decides on it.
    if (!stored || stored->size() < kIvLength) return std::nullopt;
    const platform::ByteView bytes(*stored);
    const auto plain =
        platform::aes128CbcDecrypt(*key, bytes.first(kIvLength), bytes.subspan(kIvLength));
    if (!plain) return std::nullopt;
    return platform::toText(*plain);
}
