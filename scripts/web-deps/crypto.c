// MD5 and AES-128-CBC against known answers, and random bytes from the system's source.
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdio.h>
#include <string.h>

// Runs three independent checks in turn, stopping at the first failure with a message naming it
// and exit status 1. Only when all of them pass does it print ok and return 0.
int main(void) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    static const unsigned char md5abc[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                             0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    if (!EVP_Digest("abc", 3, digest, &digestSize, EVP_md5(), NULL) || digestSize != 16 ||
        memcmp(digest, md5abc, 16) != 0) {
        printf("MD5 is wrong\n");
        return 1;
    }
    // The first block of the CBC-AES128 vector F.2.1 of NIST SP 800-38A.
    static const unsigned char key[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                                          0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
    unsigned char iv[16];
    // The vector's initialisation vector is the bytes 00, 01, up to 0f.
    for (int i = 0; i < 16; ++i) iv[i] = (unsigned char)i;
    static const unsigned char plain[16] = {0x6b, 0xc1, 0xbe, 0xe2, 0x2e, 0x40, 0x9f, 0x96,
                                            0xe9, 0x3d, 0x7e, 0x11, 0x73, 0x93, 0x17, 0x2a};
    static const unsigned char cipher[16] = {0x76, 0x49, 0xab, 0xac, 0x81, 0x19, 0xb2, 0x46,
                                             0xce, 0xe9, 0x8e, 0x9b, 0x12, 0xe9, 0x19, 0x7d};
    unsigned char out[32];
    int outSize = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // With padding off, the single full block comes out of EVP_EncryptUpdate whole and no padding
    // block is owed, so no final call is needed to compare all 16 bytes.
    if (!ctx || !EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), NULL, key, iv) ||
        !EVP_CIPHER_CTX_set_padding(ctx, 0) || !EVP_EncryptUpdate(ctx, out, &outSize, plain, 16) ||
        outSize != 16 || memcmp(out, cipher, 16) != 0) {
        printf("AES-128-CBC is wrong\n");
        return 1;
    }
    EVP_CIPHER_CTX_free(ctx);
    unsigned char a[16] = {0}, b[16] = {0};
    // Both buffers start zeroed, so a source that reports success without writing leaves them
    // equal and fails here, as does one that repeats itself. Two real 16-byte draws match with a
    // chance of 1 in 2^128.
    if (RAND_bytes(a, 16) != 1 || RAND_bytes(b, 16) != 1 || memcmp(a, b, 16) == 0) {
        printf("no random bytes\n");
        return 1;
    }
    printf("ok\n");
    return 0;
}
