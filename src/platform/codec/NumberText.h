#pragma once

#include <charconv>
#include <string>

namespace platform {

// The shortest text that reads back as the same number, written as std::to_chars writes it
// without a format: plain or with an exponent ("1766570400.5", "1e+20", "-0", "inf", "nan"),
// whichever is shorter. Saved games and the backend's values hold this text, so every build
// writes the same bytes for the same number.
std::string numberText(double value);

// Reads a number at the start of [first, last) as std::from_chars does in its general format:
// an optional '-', decimal digits with an optional fraction and exponent, or inf/infinity/nan;
// no leading '+' or white space. A number too large or too small to hold reports
// result_out_of_range and leaves value as it was.
std::from_chars_result readNumber(const char* first, const char* last, double& value);

}  // namespace platform
