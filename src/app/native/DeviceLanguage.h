#pragma once

#include <string>

// The ISO 639 code of the language messages are shown in ("pt" for "pt_BR.UTF-8"), from
// LC_ALL, LC_MESSAGES or LANG, the first that names a language; "en" for the C and POSIX
// locales, whose messages are English, and when none is set.
std::string deviceLanguage();
