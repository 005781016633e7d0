#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace platform {

// How deep arrays and objects may nest in JSON from outside the program (saved files, replies,
// script arguments). The program's own values are a few levels deep; writing or copying a value
// recurses once per level, so much deeper input would overflow the stack.
inline constexpr int kMaxJsonDepth = 32;

// The JSON value of `text`, or a discarded value when it is not JSON or nests deeper than
// `maxDepth`. Never throws.
nlohmann::json parseBoundedJson(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace platform
