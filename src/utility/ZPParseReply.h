#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// What a backend reply hands to a callback: the value the request kind reports, the name of its
// JSON kind and the error flag.
struct ZPParseReply {
    std::optional<nlohmann::json> response;
    std::optional<std::string> responseType;
    bool error = true;

    // A request that got no usable reply.
    static ZPParseReply failed();
    // member: the member of the reply the kind reports; none reports the whole reply. A body
    // that is not JSON counts as a failed request.
    static ZPParseReply fromBody(const std::string& body, const std::optional<std::string>& member);
    // "Array", "Object", "String", "Boolean", "int" (fits 32-bit signed), "Number", "null", or
    // "void" for an absent value.
    static std::string typeName(const std::optional<nlohmann::json>& value);
};
