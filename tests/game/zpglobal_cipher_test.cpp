/*
 * Pins down the digest and cipher helpers of ZPGlobal. A stored text is the Base64 of a 16-byte IV
 * followed by AES-128-CBC blocks; its key is 32 hex characters, either given directly or made as
 * the MD5 of another text. Tables of named rows drive the digest, key and number checks, while
 * single tests cover fresh IVs, a fixed text from openssl and damaged input. Input that cannot be
 * used gives std::nullopt, so the checks compare optionals.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/ZPGlobal.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Bytes.h"

namespace {

using Text = ZPGlobal::Text;

// Must stay above the two key texts: strings at namespace scope in one file are initialised in
// order, and both are built from this one.
const std::string kInstallationId = "1b4e28ba-2fa1-41d2-883f-0016d3cca427";
// Installation-bound key texts of two owners with different affixes.
const std::string kItemsKey = "HvFUaaBR" + kInstallationId + "HvFUaaBR";
const std::string kThemeKey = "NldZAlRu" + kInstallationId + "NldZAlRu";
// "42" enciphered under MD5(kItemsKey) with the IV 00 01 .. 0f by `openssl enc -aes-128-cbc`.
const std::string kFortyTwoFromOpenssl = "AAECAwQFBgcICQoLDA0OD5TwhQwh9DKz5Rnn+RLYTa8=";
const std::string kHexKey = "00112233445566778899aabbccddeeff";

struct DigestCase {
    const char* name;
    Text text;
    Text digest;
};

class ZPGlobalDigest : public testing::TestWithParam<DigestCase> {};

TEST_P(ZPGlobalDigest, IsTheMd5OfTheUtf8Bytes) {
    EXPECT_EQ(ZPGlobal::getMD5FromString(GetParam().text), GetParam().digest);
}

// Null stays null, while the empty text has a digest of its own. The mixed text is split before
// its "e" because a hex escape takes in every hex digit that follows, so the letter would become
// part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, ZPGlobalDigest,
    testing::Values(DigestCase{"Null", std::nullopt, std::nullopt},
                    DigestCase{"Empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
                    DigestCase{"Ascii", "abc", "900150983cd24fb0d6963f7d28e17f72"},
                    DigestCase{"TwoByteLetter", "\xc3\xa9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
                    // Of the UTF-16 units it would be 9b02f5c0e2ec8cebf8439a87b4134211.
                    DigestCase{"MixedScripts",
                               "Gr\xc3\xbc\xc3\x9f"
                               "e, \xe6\x97\xa5\xe6\x9c\xac",
                               "1be4f9be7786c360d6f621d458f0107c"}),
    [](const auto& c) { return std::string(c.param.name); });

struct KeyCase {
    const char* name;
    Text key;
    bool applyMD5onKey;
    bool works;
};

class ZPGlobalCipherKey : public testing::TestWithParam<KeyCase> {};

TEST_P(ZPGlobalCipherKey, EnciphersOnlyWithAUsableKey) {
    const KeyCase& c = GetParam();
    const Text stored = ZPGlobal::encryptString("17", c.key, c.applyMD5onKey);
    ASSERT_EQ(stored.has_value(), c.works);
    if (c.works) {
        EXPECT_EQ(ZPGlobal::decryptString(stored, c.key, c.applyMD5onKey), "17");
    }
    // Deciphering follows the same key rule, whatever the stored text.
    if (!c.works) {
        EXPECT_EQ(ZPGlobal::decryptString(kFortyTwoFromOpenssl, c.key, c.applyMD5onKey),
                  std::nullopt);
    }
}

// The length and hex rules matter only for a key used as it stands: the same 31 characters fail
// without MD5 and work with it, because a digest has 32 hex characters whatever the text. A null
// key has no digest, so MD5 does not help it.
INSTANTIATE_TEST_SUITE_P(
    Table, ZPGlobalCipherKey,
    testing::Values(KeyCase{"HexKey", kHexKey, false, true},
                    KeyCase{"ThirtyOneCharacters", kHexKey.substr(1), false, false},
                    KeyCase{"ThirtyThreeCharacters", kHexKey + "0", false, false},
                    KeyCase{"ThirtyTwoNonHex", std::string(32, 'z'), false, false},
                    KeyCase{"NullKey", std::nullopt, false, false},
                    KeyCase{"DigestOfShortText", "short", true, true},
                    KeyCase{"DigestOfEmptyText", "", true, true},
                    KeyCase{"DigestOfThirtyOne", kHexKey.substr(1), true, true},
                    KeyCase{"DigestOfNull", std::nullopt, true, false}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ZPGlobalCipher, NullPlainTextGivesNull) {
    EXPECT_EQ(ZPGlobal::encryptString(std::nullopt, kHexKey), std::nullopt);
    EXPECT_EQ(ZPGlobal::decryptString(std::nullopt, kHexKey), std::nullopt);
}

class ZPGlobalProtectedNumber : public testing::TestWithParam<std::string> {};

TEST_P(ZPGlobalProtectedNumber, IsStoredAsFortyFourCharacters) {
    const Text stored = ZPGlobal::encryptString(GetParam(), kItemsKey, true);
    ASSERT_TRUE(stored);
    // A 16-byte IV and one 16-byte block make 32 bytes: ten groups of three and two bytes left
    // over, so 11 groups of 4 characters, ending in exactly one "=".
    EXPECT_EQ(stored->size(), 44u);
    EXPECT_EQ(stored->substr(42), std::string(1, stored->at(42)) + "=");
    EXPECT_NE(stored->at(42), '=');
    EXPECT_EQ(ZPGlobal::decryptString(stored, kItemsKey, true), GetParam());
}

// The fill takes at least one byte, so 15 characters are the most that fit one block, and the
// empty text still needs a block.
INSTANTIATE_TEST_SUITE_P(Table, ZPGlobalProtectedNumber,
                         testing::Values("0", "-5", "2147483647", "123456789012345", ""));

TEST(ZPGlobalCipher, SixteenPlainBytesTakeAWholeBlockOfFill) {
    const Text stored = ZPGlobal::encryptString("1234567890123456", kItemsKey, true);
    ASSERT_TRUE(stored);
    // 16 bytes of IV, 16 of text and 16 of fill make 48 bytes, hence 64 characters.
    EXPECT_EQ(stored->size(), 64u);
}

TEST(ZPGlobalCipher, EachEncipheringDrawsAFreshIv) {
    const Text first = ZPGlobal::encryptString("250", kItemsKey, true);
    const Text second = ZPGlobal::encryptString("250", kItemsKey, true);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // 22 characters carry 132 bits, enough to cover the 128 bits of the IV.
    EXPECT_NE(first->substr(0, 22), second->substr(0, 22));
    EXPECT_EQ(ZPGlobal::decryptString(first, kItemsKey, true), "250");
    EXPECT_EQ(ZPGlobal::decryptString(second, kItemsKey, true), "250");
}

TEST(ZPGlobalCipher, ReadsWhatAnIndependentImplementationWrote) {
    EXPECT_EQ(ZPGlobal::decryptString(kFortyTwoFromOpenssl, kItemsKey, true), "42");
}

TEST(ZPGlobalCipher, AnotherOwnersKeyReadsNothing) {
    EXPECT_EQ(ZPGlobal::decryptString(kFortyTwoFromOpenssl, kThemeKey, true), std::nullopt);
}

TEST(ZPGlobalCipher, DamagedStoredTextsReadNothing) {
    const platform::Bytes ivOnly(16, 7);
    const platform::Bytes shortOfAnIv(15, 7);
    std::string truncated = kFortyTwoFromOpenssl;
    // Dropping four characters leaves 40, still well-formed Base64, but only 30 bytes: the IV and
    // 14 bytes, which are no whole block.
    truncated.replace(truncated.size() - 4, 4, "");
    for (const std::string& damaged : {std::string("not base64!"), platform::base64Encode(ivOnly),
                                       platform::base64Encode(shortOfAnIv), truncated}) {
        EXPECT_EQ(ZPGlobal::decryptString(damaged, kItemsKey, true), std::nullopt) << damaged;
    }
}

}  // namespace
