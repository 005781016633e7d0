// The handling of a backend reply body, as each request kind reads it: never a crash or a
// throw, and the callback's triple is consistent. The first byte picks the kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "utility/ZPParseReply.h"
#include "utility/ZPParseUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::optional<std::string> members[] = {std::nullopt, "result", "results"};
    const std::optional<std::string>& member = members[data[0] % 3];
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);

    const ZPParseReply reply = ZPParseReply::fromBody(body, member);
    if (!reply.responseType) {
        // A body that is no JSON (or nests too deep) is a failed request.
        if (!reply.error || reply.response) abort();
        return 0;
    }
    if (*reply.responseType != ZPParseReply::typeName(reply.response)) abort();
    const bool objectWithError =
        reply.response && reply.response->is_object() && reply.response->contains("error");
    if (reply.error != objectWithError) abort();
    if (reply.response) {
        // The callers copy, compare and write what they get.
        const std::string text =
            reply.response->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        (void)ZPParseUtils::getParseObjectWithProperty("installationId", nlohmann::json("id"),
                                                       reply.response);
        if (text.empty()) abort();
    }
    return 0;
}
