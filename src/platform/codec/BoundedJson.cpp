#include "platform/codec/BoundedJson.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// True when the brackets of `text` nest no deeper than maxDepth. Exact for valid JSON, where a
// bracket is either structure or inside a string; other text fails the parse anyway.
bool nestsWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

nlohmann::json parseBoundedJson(std::string_view text, int maxDepth) {
    if (!nestsWithin(text, maxDepth)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace platform
