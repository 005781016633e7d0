/*
 * Encrypts and decrypts whole buffers through libcrypto's EVP interface. The public functions lead
 * to runCipher, which checks the sizes, then runs init, update and final in that order. The
 * random-IV variant draws its IV first and returns it beside the ciphertext, because decryption
 * needs the same one.
 */
#include "platform/codec/Aes128Cbc.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace platform {

namespace {

constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kKeySize = 16;

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Runs the whole input through one encryption or decryption; PKCS#5 padding is libcrypto's
// default.
std::optional<Bytes> runCipher(ByteView key, ByteView iv, ByteView input, bool encrypt) {
    if (key.size() != kKeySize || iv.size() != kBlockSize) return std::nullopt;
    // libcrypto takes the length as an int; leaving room for one block keeps the padded length
    // within int too.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - kBlockSize) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    // Padding adds 1 to 16 bytes, so 16 bytes of plaintext become 32 and 20 also become 32.
    Bytes output(input.size() + kBlockSize);
    int written = 0;
    int finalWritten = 0;
    // The chain stops at the first failure, so a null context is not used and final writes right
    // after update's bytes.
    bool ok = context &&
              EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(),
                                encrypt ? 1 : 0) == 1 &&
              EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                               static_cast<int>(input.size())) == 1 &&
              EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) == 1;
    if (!ok) {
        ERR_clear_error();  // bad padding is our caller's answer, not a pending libcrypto error
        return std::nullopt;
    }
    // Drops the unused tail: 32 bytes of ciphertext decrypt to between 16 and 31.
    output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return output;
}

}  // namespace

std::optional<Bytes> aes128CbcEncrypt(ByteView key, ByteView iv, ByteView plaintext) {
    return runCipher(key, iv, plaintext, true);
}

std::optional<AesCbcMessage> aes128CbcEncryptWithRandomIv(ByteView key, ByteView plaintext) {
    Bytes iv(kBlockSize);
    if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    std::optional<Bytes> ciphertext = aes128CbcEncrypt(key, iv, plaintext);
    if (!ciphertext) return std::nullopt;
    return AesCbcMessage{std::move(iv), std::move(*ciphertext)};
}

std::optional<Bytes> aes128CbcDecrypt(ByteView key, ByteView iv, ByteView ciphertext) {
    return runCipher(key, iv, ciphertext, false);
}

}  // namespace platform
