#pragma once

#include <string_view>

// The text of the settings file the build compiled in (generated at configure time).
std::string_view zpBuiltInSettingsText();
