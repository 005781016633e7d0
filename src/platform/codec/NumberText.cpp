#include "platform/codec/NumberText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace platform {

namespace {

// A number as its significant digits (no trailing zeros) and the exponent of the first one.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

double valueOf(const Decimal& d) {
    std::string text = d.digits + "e" + std::to_string(d.exponent - int(d.digits.size()) + 1);
    return std::strtod(text.c_str(), nullptr);
}

Decimal trimmed(Decimal d) {
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// The value correctly rounded to `precision` significant digits.
Decimal rounded(double value, int precision) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
    Decimal d;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (std::isdigit(static_cast<unsigned char>(*p))) d.digits += *p;
    }
    d.exponent = std::atoi(p + 1);
    return d;
}

// One unit more or less in the last digit, carrying or borrowing as needed.
std::optional<Decimal> stepped(Decimal d, int step) {
    int i = int(d.digits.size()) - 1;
    for (; i >= 0; --i) {
        char& c = d.digits[std::size_t(i)];
        if (step > 0 && c == '9') {
            c = '0';
        } else if (step < 0 && c == '0') {
            c = '9';
        } else {
            c = char(c + step);
            break;
        }
    }
    if (i < 0) {
        if (step < 0) return std::nullopt;
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.exponent;
    }
    if (d.digits[0] == '0') {
        if (d.digits.size() == 1) return std::nullopt;
        d.digits.erase(d.digits.begin());
        d.digits.push_back('9');
        --d.exponent;
    }
    return d;
}

// The fewest significant digits that read back as the value; of several, the nearest. The
// nearest p digits usually read back when any p digits do; at a power of two, where the numbers
// that read back reach further up than down, the one beside it may instead.
Decimal shortestDigits(double value) {
    for (int precision = 1; precision < 17; ++precision) {
        Decimal nearest = rounded(value, precision);
        if (valueOf(nearest) == value) return trimmed(nearest);
        for (int step : {-1, 1}) {
            auto beside = stepped(nearest, step);
            if (beside && beside->digits.size() == std::size_t(precision) &&
                valueOf(*beside) == value) {
                return trimmed(*beside);
            }
        }
    }
    return trimmed(rounded(value, 17));
}

std::string withExponent(const Decimal& d) {
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    char exponent[8];
    std::snprintf(exponent, sizeof exponent, "e%+03d", d.exponent);
    return text + exponent;
}

std::string plain(double magnitude, const Decimal& d) {
    const int count = int(d.digits.size());
    if (d.exponent >= count - 1) {
        // A whole number: its exact digits, as printf writes them.
        char buffer[320];
        std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
        return buffer;
    }
    if (d.exponent >= 0) {
        const auto point = std::size_t(d.exponent) + 1;
        return d.digits.substr(0, point) + "." + d.digits.substr(point);
    }
    return "0." + std::string(std::size_t(-d.exponent - 1), '0') + d.digits;
}

bool startsWithWord(const char* first, const char* last, const char* word) {
    const std::size_t length = std::strlen(word);
    if (std::size_t(last - first) < length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(first[i])) != word[i]) return false;
    }
    return true;
}

const char* afterDigits(const char* p, const char* last) {
    while (p < last && std::isdigit(static_cast<unsigned char>(*p))) ++p;
    return p;
}

}  // namespace

std::string numberText(double value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const double magnitude = std::fabs(value);
    const Decimal d = shortestDigits(magnitude);
    std::string fixed = plain(magnitude, d);
    std::string scientific = withExponent(d);
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::from_chars_result readNumber(const char* first, const char* last, double& value) {
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) ++p;
    if (startsWithWord(p, last, "inf")) {
        p += startsWithWord(p, last, "infinity") ? 8 : 3;
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {p, std::errc()};
    }
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        // An optional "(chars)" of letters, digits and underscores belongs to the nan.
        if (p < last && *p == '(') {
            const char* q = p + 1;
            while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q < last && *q == ')') p = q + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return {p, std::errc()};
    }
    const char* whole = afterDigits(p, last);
    const char* end = whole;
    if (end < last && *end == '.') end = afterDigits(end + 1, last);
    if (end - p - (whole == end ? 0 : 1) <= 0) return {first, std::errc::invalid_argument};
    bool nonZero = false;
    for (const char* q = p; q < end; ++q) nonZero = nonZero || (*q >= '1' && *q <= '9');
    if (end < last && (*end == 'e' || *end == 'E')) {
        const char* q = end + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        const char* exponentEnd = afterDigits(q, last);
        if (exponentEnd > q) end = exponentEnd;
    }
    const std::string text(first, end);
    const double read = std::strtod(text.c_str(), nullptr);
    if (std::isinf(read) || (read == 0 && nonZero)) return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc()};
}

}  // namespace platform
