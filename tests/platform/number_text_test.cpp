/*
 * Holds numberText and readNumber to std::to_chars and std::from_chars, which serve as the
 * reference. Writing is checked by comparing text, first over a fixed list of awkward doubles and
 * then over seeded random ones. Reading is checked by comparing error code, stopping point and
 * value over good and malformed text. The last test joins the two without the reference: a finite
 * double written by numberText must come back from readNumber bit for bit.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/codec/NumberText.h"

namespace platform {
namespace {

// What the desktop has always written: the standard library's shortest form.
std::string standardText(double value) {
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc());
    // to_chars writes no terminating zero, so the returned end pointer marks where the text stops.
    return std::string(buffer, end);
}

TEST(NumberTextTest, WritesWhatTheStandardLibraryWrites) {
    const double max = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    // With no format given, to_chars picks the shorter of fixed and scientific, and fixed on a
    // tie: 1e15 becomes 1e+15 and 0.0001 becomes 1e-04, while 0.000123 ties at eight characters
    // and stays fixed. The list also straddles the border between normal and subnormal numbers
    // near 2.225e-308.
    const std::vector<double> values = {0,
                                        -0.0,
                                        1,
                                        -7200,
                                        2.5,
                                        0.1,
                                        0.3,
                                        1.0 / 3,
                                        1766570400.5,
                                        1766570400,
                                        123456,
                                        1e15,
                                        1e16,
                                        1e17,
                                        1e20,
                                        1e21,
                                        1e22,
                                        1e23,
                                        123456789012345680000.0,
                                        9007199254740993.0,
                                        4503599627370496.5,
                                        0.0001,
                                        0.00001,
                                        1e-7,
                                        5e-324,
                                        tiny,
                                        max,
                                        -max,
                                        std::numeric_limits<double>::min(),
                                        2.2250738585072009e-308,
                                        1.7976931348623157e308,
                                        std::ldexp(1.0, 60),
                                        std::ldexp(1.0, -60),
                                        std::ldexp(1.0, 1000),
                                        9.5,
                                        100,
                                        1000000,
                                        123.456,
                                        0.000123,
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        std::nan("")};
    // Comparing text keeps 0 and -0.0 apart and lets the NaN be checked; == on doubles could do
    // neither.
    for (double value : values) EXPECT_EQ(numberText(value), standardText(value)) << value;
}

TEST(NumberTextTest, WritesWhatTheStandardLibraryWritesForAnyDouble) {
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> seconds(0, 4e9);
    // The power of two takes its exponent from 0 to 2097, less 1074: from -1074, the smallest
    // subnormal, up to 1023, the largest that stays finite.
    for (int i = 0; i < 100000; ++i) {
        const double anyBits = std::bit_cast<double>(random());
        // Powers of two have the lopsided interval of numbers that read back as them.
        const double powerOfTwo = std::ldexp(1.0, int(random() % 2098) - 1074);
        // The game's own figures: times with fractions, and short decimals.
        const double time = std::round(seconds(random) * 1000) / 1000;
        // The remainder is 0 to 2000000, so this gives -10000.00 to 10000.00 in hundredths:
        // 1234567 becomes 234567 and then 2345.67. The cast to a signed type comes before the
        // subtraction, which would wrap round in unsigned arithmetic.
        const double decimal = double(std::int64_t(random() % 2000001) - 1000000) / 100;
        for (double value : {anyBits, powerOfTwo, time, decimal}) {
            // A random NaN can carry a sign and payload bits, so its text is not compared; the
            // plain NaN is in the fixed list above.
            if (std::isnan(value)) continue;
            ASSERT_EQ(numberText(value), standardText(value)) << std::hexfloat << value;
        }
    }
}

TEST(NumberTextTest, ReadsWhatTheStandardLibraryReads) {
    // What from_chars makes of these is the expected result. It takes no leading space or plus
    // sign, stops before what does not belong to the number (2.5x ends after 2.5, 1e after 1, 0x10
    // after 0), and reports 1e400 as out of range.
    const std::vector<std::string> texts = {"0",
                                            "-0",
                                            "12",
                                            "2.5",
                                            "-7200",
                                            "1766570400.5",
                                            ".5",
                                            "5.",
                                            "1e5",
                                            "1E-3",
                                            "1e+20",
                                            "1e",
                                            "1e+",
                                            "2.5x",
                                            "12 ",
                                            " 1",
                                            "+1",
                                            "-",
                                            ".",
                                            "",
                                            "abc",
                                            "0x10",
                                            "inf",
                                            "-Infinity",
                                            "INFx",
                                            "nan",
                                            "nan(123)",
                                            "nan(",
                                            "1e400",
                                            "-1e400",
                                            "1e-400",
                                            "4.9e-324",
                                            "0e-400",
                                            "00012.5000",
                                            "1.7976931348623157e308",
                                            "123456789012345678901234567890"};
    for (const std::string& text : texts) {
        const char* first = text.data();
        const char* last = first + text.size();
        // Both outputs start at 42, so a readNumber that changed its output where from_chars
        // leaves it alone, as on empty text, would fail the comparison below.
        double expected = 42;
        double actual = 42;
        const auto want = std::from_chars(first, last, expected);
        const auto got = readNumber(first, last, actual);
        EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
        EXPECT_EQ(got.ptr - first, want.ptr - first) << '"' << text << '"';
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual)) << text;
        } else {
            // Bits tell -0 from 0, which == treats as equal.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected))
                << '"' << text << '"';
        }
    }
}

TEST(NumberTextTest, ReadsBackEveryWrittenNumber) {
    std::mt19937_64 random(16);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::bit_cast<double>(random());
        // Infinities and NaNs have all exponent bits set, about 1 in 2048 random patterns, so
        // roughly ten of the 20000 are skipped.
        if (!std::isfinite(value)) continue;
        const std::string text = numberText(value);
        double read = 0;
        const auto result = readNumber(text.data(), text.data() + text.size(), read);
        ASSERT_EQ(result.ec, std::errc()) << text;
        ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(value)) << text;
    }
}

}  // namespace
}  // namespace platform
