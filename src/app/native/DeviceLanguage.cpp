/*
 * Walks the locale variables in order of precedence and reduces the first usable name to a bare
 * language code.
 */
#include "app/native/DeviceLanguage.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// The language code of one locale name, lower case; none when the name gives none.
std::optional<std::string> languageOfLocale(std::string_view locale) {
    // Without a separator find_first_of gives npos, and substr then keeps the whole name, so "de"
    // stays "de".
    std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    if (language == "C" || language == "POSIX") return "en";
    if (language.size() < 2 || language.size() > 3) return std::nullopt;
    std::string code;
    for (char c : language) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

}  // namespace

std::string deviceLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset, and an unreadable name likewise moves on to the next.
        if (!value || !*value) continue;
        if (auto code = languageOfLocale(value)) return *code;
    }
    return "en";
}
