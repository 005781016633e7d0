/*
 * Checks the codecs against published vectors, round trips and malformed input: MD5, AES-128 in
 * CBC mode, Base64, hex and random UUIDs. The expected bytes are written as hex and decoded by
 * fromHex, so the MD5 and AES tests lean on hexDecode, which has tests of its own further down.
 * Decoders signal bad input with an empty optional, and the AES and hex tests also look for errors
 * left behind in libcrypto's queue.
 */
#include <gtest/gtest.h>
#include <openssl/err.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/codec/Aes128Cbc.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Hex.h"
#include "platform/codec/Md5.h"
#include "platform/codec/Uuid.h"

namespace platform {
namespace {

// Malformed hex records a failure and yields empty bytes, so the caller goes on without reading an
// empty optional.
Bytes fromHex(const std::string& hex) {
    std::optional<Bytes> bytes = hexDecode(hex);
    EXPECT_TRUE(bytes.has_value()) << hex;
    return bytes.value_or(Bytes{});
}

Bytes everyByteValue() {
    Bytes bytes;
    // The counter is an int since an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

TEST(Md5Test, MatchesKnownDigests) {
    struct Case {
        std::string text;
        std::string digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        // printf '%s' 'Zażółć gęślą jaźń — 猫' | md5sum
        {"Zażółć gęślą jaźń — 猫", "39c48357e0f5c1b7bc23c9d3590d0a09"},
    };
    for (const Case& c : cases) {
        // Text and byte entry points are checked against the same digest; for the last case it is
        // taken over the UTF-8 bytes, not the characters.
        EXPECT_EQ(md5Hex(c.text), c.digest) << c.text;
        EXPECT_EQ(md5(toBytes(c.text)), fromHex(c.digest)) << c.text;
    }
}

// Key and IV are 16 bytes each, plaintext and ciphertext four blocks of 16. The AES tests below
// share them and change copies only.
const Bytes kNistKey = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes kNistIv = fromHex("000102030405060708090a0b0c0d0e0f");
const Bytes kNistPlaintext = fromHex(
    "6bc1bee22e409f96e93d7e117393172a"
    "ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef"
    "f69f2445df4f9b17ad2b417be66c3710");
const Bytes kNistCiphertext = fromHex(
    "7649abac8119b246cee98e9b12e9197d"
    "5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e22229516"
    "3ff1caa1681fac09120eca307586e1a7");

TEST(Aes128CbcTest, MatchesTheNistVectorsAndRoundTrips) {
    const std::optional<Bytes> ciphertext = aes128CbcEncrypt(kNistKey, kNistIv, kNistPlaintext);
    ASSERT_TRUE(ciphertext.has_value());
    // Aligned input gains a whole block of padding after the four vector blocks.
    ASSERT_EQ(ciphertext->size(), kNistCiphertext.size() + 16);
    // Only the first 64 bytes are compared, as the published vector has no padding block.
    EXPECT_EQ(Bytes(ciphertext->begin(), ciphertext->begin() + 64), kNistCiphertext);
    EXPECT_EQ(aes128CbcDecrypt(kNistKey, kNistIv, *ciphertext), kNistPlaintext);
}

TEST(Aes128CbcTest, PadsEveryLengthToWholeBlocks) {
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
        const Bytes input(length, 0xA5);
        const std::optional<Bytes> ciphertext = aes128CbcEncrypt(kNistKey, kNistIv, input);
        ASSERT_TRUE(ciphertext.has_value()) << length;
        // At least one byte of padding is added each time: 0 and 15 bytes become 16, 16 and 17
        // become 32, and 100 becomes 112.
        EXPECT_EQ(ciphertext->size(), (length / 16 + 1) * 16) << length;
        EXPECT_EQ(aes128CbcDecrypt(kNistKey, kNistIv, *ciphertext), input) << length;
    }
}

// The same key and plaintext are encrypted twice, so only the IV can make the ciphertexts differ.
// Each message decrypts with the IV it carries.
TEST(Aes128CbcTest, RandomIvDiffersEachTimeAndDecrypts) {
    const Bytes plaintext = toBytes("level 7, 1234 points");
    const std::optional<AesCbcMessage> first = aes128CbcEncryptWithRandomIv(kNistKey, plaintext);
    const std::optional<AesCbcMessage> second = aes128CbcEncryptWithRandomIv(kNistKey, plaintext);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(first->iv.size(), 16u);
    EXPECT_NE(first->iv, second->iv);
    EXPECT_NE(first->ciphertext, second->ciphertext);
    EXPECT_EQ(aes128CbcDecrypt(kNistKey, first->iv, first->ciphertext), plaintext);
    EXPECT_EQ(aes128CbcDecrypt(kNistKey, second->iv, second->ciphertext), plaintext);
}

TEST(Aes128CbcTest, RejectsBadSizesAndBadPadding) {
    const Bytes good = *aes128CbcEncrypt(kNistKey, kNistIv, kNistPlaintext);
    // Flipping a bit of the last byte before the padding block turns its 0x10 fill into 0x11.
    Bytes badPadding = good;
    // The ciphertext has 80 bytes, so this is index 63, the end of the fourth block. CBC XORs that
    // block into the decrypted fifth one, which flips the same bit there; 0x11 claims 17 bytes of
    // padding, more than a block holds.
    badPadding[good.size() - 17] ^= 0x01;
    struct Case {
        const char* what;
        Bytes key;
        Bytes iv;
        Bytes ciphertext;
    };
    const Case cases[] = {
        {"short key", Bytes(15, 1), kNistIv, good},
        {"long key", Bytes(32, 1), kNistIv, good},
        {"short iv", kNistKey, Bytes(8, 0), good},
        {"empty ciphertext", kNistKey, kNistIv, Bytes{}},
        {"partial block", kNistKey, kNistIv, Bytes(good.begin(), good.end() - 1)},
        {"bad padding", kNistKey, kNistIv, badPadding},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aes128CbcDecrypt(c.key, c.iv, c.ciphertext), std::nullopt) << c.what;
        // Peeking leaves the queue as it is. A leftover entry could later be taken for the failure
        // of some unrelated libcrypto call on this thread.
        EXPECT_EQ(ERR_peek_error(), 0u) << c.what << " left an error queued in libcrypto";
    }
    // Encryption refuses wrong key and IV sizes too, instead of cutting or filling them up.
    EXPECT_EQ(aes128CbcEncrypt(Bytes(15, 1), kNistIv, kNistPlaintext), std::nullopt);
    EXPECT_EQ(aes128CbcEncrypt(kNistKey, Bytes(17, 0), kNistPlaintext), std::nullopt);
    EXPECT_EQ(aes128CbcEncryptWithRandomIv(Bytes{}, kNistPlaintext), std::nullopt);
}

// The lengths 0 to 6 go twice through every remainder of 3, and so through no, two and one padding
// characters.
TEST(Base64Test, MatchesRfc4648Vectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(base64Encode(toBytes(plain)), encoded) << plain;
        EXPECT_EQ(base64Decode(encoded), toBytes(plain)) << encoded;
    }
}

TEST(Base64Test, RoundTripsBinaryOfAnySize) {
    // Megabytes as well, past any piecewise handling inside.
    for (std::size_t size : {std::size_t{1}, std::size_t{256}, std::size_t{7} << 20}) {
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            // The first term alone repeats every 256 bytes; i / 251 shifts the pattern as it goes
            // on, so a dropped or doubled piece is more likely to show.
            bytes[i] = static_cast<std::uint8_t>((i * 7919 + i / 251) & 0xFF);
        }
        const std::string encoded = base64Encode(bytes);
        // Four characters for each started group of three bytes: 1 byte gives 4 and 256 bytes give
        // 4 * 86 = 344.
        EXPECT_EQ(encoded.size(), 4 * ((size + 2) / 3)) << size;
        const std::size_t fill = encoded.find('=');
        // The first '=' must be one of the last two characters. An earlier one would mean that
        // pieces were padded separately and joined.
        EXPECT_TRUE(fill == std::string::npos || fill >= encoded.size() - 2) << size;
        EXPECT_EQ(base64Decode(encoded), bytes) << size;
    }
    EXPECT_EQ(base64Decode(base64Encode(everyByteValue())), everyByteValue());
}

TEST(Base64Test, RejectsMalformedText) {
    // Covers missing, misplaced and surplus padding, white space, the URL-safe '-' and '_', and
    // bytes outside ASCII. The case with a NUL gives its length, as the string would otherwise end
    // there.
    const std::string cases[] = {
        "Zg",          "Zg=",  "Zm9vY",    "Z===",      "====",
        "Zg==Zg==",    "Zm=v", "Zm9v\n",   " Zm9v",     "Zm9v YmFy",
        "Zm9-",        "Zm9_", "Zm9v\r\n", "Zm9vYg=\n", std::string("Zg\0=", 4),
        "Zm9\xc3\xa9",
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(base64Decode(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(HexTest, EncodesLowerCaseAndDecodesEitherCase) {
    const std::string allHex = hexEncode(everyByteValue());
    EXPECT_EQ(allHex.substr(0, 8), "00010203");
    // The last four bytes, 252 to 255, come out as lower-case letters.
    EXPECT_EQ(allHex.substr(allHex.size() - 8), "fcfdfeff");
    EXPECT_EQ(hexDecode(allHex), everyByteValue());
    EXPECT_EQ(hexEncode(Bytes{}), "");
    EXPECT_EQ(hexDecode(""), Bytes{});
    EXPECT_EQ(hexDecode("DEADbeef"), (Bytes{0xDE, 0xAD, 0xBE, 0xEF}));
}

TEST(HexTest, RejectsMalformedText) {
    // Odd lengths, signs, prefixes and separators all fail. The explicit lengths keep the NUL
    // characters in the text.
    const std::string cases[] = {
        "a",
        "abc",
        "zz",
        "0g",
        "12 4",
        "-1",
        "0x12",
        "ab:cd",
        std::string("a\0", 2),
        std::string("ab\0\0", 4),
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(hexDecode(text), std::nullopt) << '"' << text << '"';
        EXPECT_EQ(ERR_peek_error(), 0u) << text << " left an error queued in libcrypto";
    }
}

TEST(UuidTest, IsVersion4LowerCaseAndUnique) {
    // The fixed 4 is the version digit; 8, 9, a or b is what the two variant bits 10 leave
    // possible in the fourth group.
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::optional<std::string> uuid = randomUuid();
        ASSERT_TRUE(uuid.has_value());
        ASSERT_TRUE(std::regex_match(*uuid, shape)) << *uuid;
        seen.insert(*uuid);
    }
    // The set drops repeats, so a single duplicate among the 1000 would make it smaller.
    EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
}  // namespace platform
