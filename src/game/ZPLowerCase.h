#pragma once

#include <algorithm>
#include <string>

// ASCII lower case: installation ids and push tokens are hexadecimal texts.
inline std::string zpLowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}
