/*
 * Turns the body of a backend reply into a value, the name of its type and an error flag. fromBody
 * parses the body, picks the wanted member and describes it through typeName. A body that cannot
 * be parsed ends as failed(), with no type and the error flag set; a reply that merely lacks the
 * member has type "void" and no error.
 */
#include "utility/ZPParseReply.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/codec/BoundedJson.h"

namespace {

bool fitsInt32(double value) {
    // NaN fails the first comparison and infinities fail the range.
    return std::trunc(value) == value && value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

bool isInt(const nlohmann::json& value) {
    // Unsigned values also count as integers in this library, so they are tested first; a huge one
    // read as signed could turn negative and pass.
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number >= std::numeric_limits<std::int32_t>::min() &&
               number <= std::numeric_limits<std::int32_t>::max();
    }
    // A reply may write a whole number as 5.0; it is still a whole number.
    return value.is_number_float() && fitsInt32(value.get<double>());
}

}  // namespace

ZPParseReply ZPParseReply::failed() {
    return {};
}

ZPParseReply ZPParseReply::fromBody(const std::string& body,
                                    const std::optional<std::string>& member) {
    // A reply nested deeper than any the backend gives counts as no reply.
    nlohmann::json parsed = platform::parseBoundedJson(body);
    if (parsed.is_discarded()) return failed();

    ZPParseReply reply;
    if (!member) {
        reply.response = std::move(parsed);
    } else if (parsed.is_object() && parsed.contains(*member)) {
        reply.response = std::move(parsed[*member]);
    }
    reply.responseType = typeName(reply.response);
    // The presence of the member decides, whatever its value, even null.
    reply.error =
        reply.response && reply.response->is_object() && reply.response->contains("error");
    return reply;
}

std::string ZPParseReply::typeName(const std::optional<nlohmann::json>& value) {
    if (!value) return "void";
    if (value->is_array()) return "Array";
    if (value->is_object()) return "Object";
    if (value->is_string()) return "String";
    if (value->is_boolean()) return "Boolean";
    if (value->is_number()) return isInt(*value) ? "int" : "Number";
    return "null";
}
