/*
 * Sends cloud function calls and object creations, changes and queries to a Parse REST backend and
 * hands the replies to callbacks. Each kind of request has a slot for its callback and its running
 * request. A public call checks its arguments, builds the request and gives it to send, which
 * fills the slot and starts it; onReply frees the slot, decodes the body through ZPParseReply and
 * runs the callback. Installations are objects of the class "_Installation", so those calls share
 * the slots for creating and changing objects.
 */
#include "utility/ZPParseUtils.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/app/Log.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/Uuid.h"
#include "utility/ZPParseReply.h"

namespace {

// NaN and infinities fail as well as fractions, so a value that passes can be cast to a 32-bit
// integer without undefined behaviour.
bool isInt32(double value) {
    return std::trunc(value) == value && value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

// Expects a value that passed isInt32. Going through an integer writes 20.0 as "20", not
// "20.000000".
std::string wholeNumberText(double value) {
    return std::to_string(static_cast<std::int32_t>(value));
}

std::optional<double> numberFromText(const std::string& text) {
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = platform::readNumber(text.data(), end, number);
    // The whole text must be a number: "5" gives 5, while "5px" and an empty text give none.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return number;
}

// Equality as the backend's callers expect it: a text and a number compare by value.
bool looselyEqual(const nlohmann::json& a, const nlohmann::json& b) {
    // Swapping the two leaves one mixed case to handle below; the second call gets the text first
    // and does not swap again.
    if (a.is_number() && b.is_string()) return looselyEqual(b, a);
    if (a.is_string() && b.is_number()) {
        const auto number = numberFromText(a.get<std::string>());
        // "5" equals both 5 and 5.0; a text that is no number equals no number.
        return number && *number == b.get<double>();
    }
    return a == b;
}

// A member already in the target is replaced. Anything but an object adds nothing.
void copyMembers(const ZPParseUtils::OptionalJson& from, nlohmann::json& into) {
    if (!from || !from->is_object()) return;
    for (const auto& [name, value] : from->items()) into[name] = value;
}

}  // namespace

std::unique_ptr<ZPParseUtils> ZPParseUtils::create(std::string restApiRoot, const Text& pAppId,
                                                   const Text& pRestKey,
                                                   platform::HttpClient& http) {
    // Callers must be ready for null: without both values no client is made.
    if (!pAppId || !pRestKey) {
        platform::log(
            "ZPParseUtils -> parse 'App Id' is required and 'Rest Key' or 'Master Key' are "
            "needed");
        return nullptr;
    }
    return std::unique_ptr<ZPParseUtils>(
        new ZPParseUtils(std::move(restApiRoot), *pAppId, *pRestKey, http));
}

ZPParseUtils::ZPParseUtils(std::string restApiRoot, std::string appId, std::string restKey,
                           platform::HttpClient& http)
    : parseAppId(std::move(appId)),
      parseRestKey(std::move(restKey)),
      restApiRoot_(std::move(restApiRoot)),
      http_(http) {}

ZPParseUtils::~ZPParseUtils() {
    // The replies' handlers point at this client.
    for (const Slots& slot : slots_) {
        if (slot.request) http_.cancel(*slot.request);
    }
}

ZPParseUtils::Text ZPParseUtils::generateNewUuid() {
    return platform::randomUuid();
}

void ZPParseUtils::runParseCloudFunction(const std::string& cloudFunctionName,
                                         const OptionalJson& parameters, Callback callback) {
    // A call made while this kind is busy is dropped, not queued, and its callback is not run.
    // Returning before send also keeps the waiting request's callback in the slot.
    if (busy(Kind::CloudFunction)) return;
    platform::HttpRequest request;
    request.method = platform::HttpRequest::Method::Post;
    request.url = restApiRoot_ + "functions/" + cloudFunctionName;
    addHeaders(request);
    request.body = jsonBody(parameters);
    send(Kind::CloudFunction, std::move(request), std::move(callback));
}

void ZPParseUtils::createParseObject(const Text& pClassName, const OptionalJson& parameters,
                                     Callback callback) {
    if (busy(Kind::CreateObject)) return;
    if (!pClassName) {
        platform::log("ZPParseUtils::createParseObject -> 'className' is required");
        return;
    }
    platform::HttpRequest request;
    request.method = platform::HttpRequest::Method::Post;
    request.url = restApiRoot_ + "classes/" + *pClassName;
    addHeaders(request);
    request.body = jsonBody(parameters);
    send(Kind::CreateObject, std::move(request), std::move(callback));
}

// Creates an object of the class "_Installation" and returns the installation id put into the
// body. The id is returned before any reply arrives, so it does not tell whether the backend
// stored the installation.
ZPParseUtils::Text ZPParseUtils::createParseInstallation(
    const Text& pInstallationId, const Text& pDeviceType, const Text& pDeviceToken,
    const TextList& pChannels, const OptionalJson& pExtraParams, Callback callback) {
    if (!pDeviceType) {
        platform::log("ZPParseUtils::createParseInstallation -> 'Device Type' is required");
        return std::nullopt;
    }
    // An id passed in is kept; a new one is made only when there is none.
    const Text installationId = pInstallationId ? pInstallationId : generateNewUuid();
    if (!installationId) {
        platform::log("ZPParseUtils::createParseInstallation -> no installation id could be made");
        return std::nullopt;
    }
    Json body = Json::object();
    body["installationId"] = *installationId;
    body["deviceType"] = *pDeviceType;
    if (pDeviceToken) body["deviceToken"] = *pDeviceToken;
    if (*pDeviceType == ZP_PARSE_DEVICE_TYPE_ANDROID) body["pushType"] = "gcm";
    if (pChannels) body["channels"] = *pChannels;
    // Copied last, so extra parameters can replace the members set above, the installation id
    // included.
    copyMembers(pExtraParams, body);
    createParseObject("_Installation", body, std::move(callback));
    // Read back from the body because an extra parameter may have replaced the id; none if the
    // replacement is not text.
    return body["installationId"].is_string() ? Text(body["installationId"].get<std::string>())
                                              : std::nullopt;
}

void ZPParseUtils::modifyParseObject(const Text& pClassName, const Text& pObjectId,
                                     const OptionalJson& parameters, Callback callback) {
    if (busy(Kind::ModifyObject)) return;
    if (!pClassName) {
        platform::log("ZPParseUtils::modifyParseObject -> 'className' is required");
        return;
    }
    if (!pObjectId) {
        platform::log("ZPParseUtils::modifyParseObject -> 'object id' is required");
        return;
    }
    platform::HttpRequest request;
    request.method = platform::HttpRequest::Method::Put;
    request.url = restApiRoot_ + "classes/" + *pClassName + "/" + *pObjectId;
    addHeaders(request);
    request.body = jsonBody(parameters);
    send(Kind::ModifyObject, std::move(request), std::move(callback));
}

void ZPParseUtils::modifyParseInstallation(const Text& pObjectId, const Text& pDeviceToken,
                                           const TextList& pChannels,
                                           const OptionalJson& pExtraParams, Callback callback) {
    if (!pObjectId) {
        platform::log("ZPParseUtils::modifyParseInstallation -> 'object id' is required");
        return;
    }
    // Extra parameters alone do not count as a change: a token or a channel list must be given.
    if (!pDeviceToken && !pChannels) {
        platform::log("ZPParseUtils::modifyParseInstallation -> no parameter has been passed");
        return;
    }
    Json body = Json::object();
    if (pDeviceToken) body["deviceToken"] = *pDeviceToken;
    if (pChannels) body["channels"] = *pChannels;
    // Copied after the token and channels, so an extra parameter of the same name wins.
    copyMembers(pExtraParams, body);
    modifyParseObject("_Installation", pObjectId, body, std::move(callback));
}

void ZPParseUtils::getParseObjects(const Text& pClassName, const Text& pObjectId,
                                   const Text& jsonEncodedQueryConditions, double offset,
                                   double limit, const Text& order, const Text& pIncludes,
                                   Callback callback) {
    if (busy(Kind::GetObjects)) return;
    // isInt32 also turns away NaN, which the comparisons with 0 let through. On any of these
    // failures nothing is sent and the callback is not run.
    if (!pClassName || offset < 0 || limit < 0 || !isInt32(offset) || !isInt32(limit)) {
        platform::log(
            "ZPParseUtils::getParseObjects -> parse className is required or offset/limit can't "
            "be negative and must be integer numbers");
        return;
    }
    platform::HttpRequest request;
    request.method = platform::HttpRequest::Method::Get;
    request.url = restApiRoot_ + "classes/" + *pClassName;
    addHeaders(request);
    // An object id takes the place of paging, conditions and order, which are then ignored: id
    // "abc" asks with where={"objectId":"abc"}. Includes apply in both cases.
    if (pObjectId) {
        request.query.emplace_back("where", "{\"objectId\":\"" + *pObjectId + "\"}");
    } else {
        // An offset of 40 and a limit of 20 become skip=40 and limit=20.
        request.query.emplace_back("skip", wholeNumberText(offset));
        request.query.emplace_back("limit", wholeNumberText(limit));
        if (jsonEncodedQueryConditions)
            request.query.emplace_back("where", *jsonEncodedQueryConditions);
        if (order) request.query.emplace_back("order", *order);
    }
    if (pIncludes) request.query.emplace_back("include", *pIncludes);
    send(Kind::GetObjects, std::move(request), std::move(callback));
}

// Returns a copy of the first object in the array whose member equals the value, or none.
// Comparison is loose between text and numbers, so searching for "7" also finds a member holding
// 7.
ZPParseUtils::OptionalJson ZPParseUtils::getParseObjectWithProperty(
    const Text& propertyName, const OptionalJson& propertyValue, const OptionalJson& searchArray) {
    if (!propertyName || !propertyValue || !searchArray || !searchArray->is_array()) {
        return std::nullopt;
    }
    for (const Json& object : *searchArray) {
        // Entries that are not objects have no members to look up and are passed over.
        if (!object.is_object()) continue;
        const auto member = object.find(*propertyName);
        if (member != object.end() && looselyEqual(*member, *propertyValue)) return object;
    }
    return std::nullopt;
}

void ZPParseUtils::addHeaders(platform::HttpRequest& request) const {
    request.headers.emplace_back("X-Parse-Application-Id", parseAppId);
    request.headers.emplace_back("X-Parse-REST-API-Key", parseRestKey);
    request.headers.emplace_back("Content-Type", "application/json");
}

void ZPParseUtils::send(Kind kind, platform::HttpRequest request, Callback callback) {
    // Stored before the request starts, because onReply takes the callback from the slot.
    slots(kind).callback = std::move(callback);
    instanceRequestor(kind, std::move(request));
}

void ZPParseUtils::instanceRequestor(Kind kind, platform::HttpRequest request) {
    // The handle is kept so that the destructor can cancel the request while its handler still
    // points here. The kind is captured because one onReply serves all kinds and needs it to find
    // the slot.
    slots(kind).request =
        http_.request(std::move(request),
                      [this, kind](const platform::HttpResponse& reply) { onReply(kind, reply); });
}

void ZPParseUtils::deleteRequestor(Kind kind) {
    slots(kind).request.reset();
}

void ZPParseUtils::onReply(Kind kind, const platform::HttpResponse& reply) {
    // The kind is free again before anyone hears of the reply, so a callback may send anew.
    deleteRequestor(kind);
    // Moved to a local first: if the callback sends a request of the same kind, the new callback
    // goes into the slot without destroying the one being run.
    Callback callback = std::move(slots(kind).callback);
    // A moved-from std::function may still hold something, so the slot is emptied explicitly.
    slots(kind).callback = nullptr;

    // Cloud functions answer inside "result" and queries inside "results"; other kinds report the
    // whole reply. A query body of {"results":[]} thus reports an empty array.
    std::optional<std::string> member;
    if (kind == Kind::CloudFunction) member = "result";
    if (kind == Kind::GetObjects) member = "results";
    const ZPParseReply outcome =
        reply.ok ? ZPParseReply::fromBody(reply.body, member) : ZPParseReply::failed();
    // Set before the callback runs, so the callback can already read it. A failed query replaces
    // the earlier response with none.
    if (kind == Kind::GetObjects) lastGetParseObjectsResponse = outcome.response;
    // The last step, working on locals: no member is touched once the callback has run.
    if (callback) callback(outcome.response, outcome.responseType, outcome.error);
}

std::string ZPParseUtils::jsonBody(const OptionalJson& parameters) {
    // A text that is not UTF-8 is sent with replacement characters instead of failing the call.
    return parameters ? parameters->dump(-1, ' ', false, Json::error_handler_t::replace)
                      : std::string();
}
