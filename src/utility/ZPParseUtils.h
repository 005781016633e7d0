#pragma once

#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

// The game's client for the REST API of its Parse backend. One request of each kind may be in
// flight; a call while its kind is busy is dropped without a trace, so callers never wait on it.
// Every request goes with the REST key: the client holds no master key, and what needs one (the
// query of installations) is a cloud function of the backend.
class ZPParseUtils {
public:
    using Text = std::optional<std::string>;
    using Json = nlohmann::json;
    using OptionalJson = std::optional<Json>;
    using TextList = std::optional<std::vector<std::string>>;
    // (response, responseType, error). After a failed request: (none, none, true). A reply that
    // lacks the expected member gives (none, "void", false).
    using Callback =
        std::function<void(const OptionalJson& response, const Text& responseType, bool error)>;

    static inline const std::string ZP_PARSE_DEVICE_TYPE_IOS = "ios";
    static inline const std::string ZP_PARSE_DEVICE_TYPE_ANDROID = "android";

    // The address every request is built on (ends in "/1/"). The settings set it before start-up
    // configures the client; the instance keeps the root it was created with.
    static void setRestApiRoot(std::string root);

    // The first call with an application id and a REST key creates the client; until then
    // every call is refused (null). Later calls ignore their arguments.
    static ZPParseUtils* getInstance(const Text& pAppId = std::nullopt,
                                     const Text& pRestKey = std::nullopt);
    // A client of its own on the given HTTP client, under the same refusal rule.
    static std::unique_ptr<ZPParseUtils> create(std::string restApiRoot, const Text& pAppId,
                                                const Text& pRestKey, platform::HttpClient& http);

    // A new lower-case installation id; none when the system has no randomness to give.
    static Text generateNewUuid();

    ~ZPParseUtils();
    ZPParseUtils(const ZPParseUtils&) = delete;
    ZPParseUtils& operator=(const ZPParseUtils&) = delete;

    void runParseCloudFunction(const std::string& cloudFunctionName,
                               const OptionalJson& parameters = std::nullopt,
                               Callback callback = {});
    void createParseObject(const Text& pClassName, const OptionalJson& parameters = std::nullopt,
                           Callback callback = {});
    // The installation id sent ("installationId"), even when the create kind was busy; none
    // when the call was refused.
    Text createParseInstallation(const Text& pInstallationId, const Text& pDeviceType,
                                 const Text& pDeviceToken = std::nullopt,
                                 const TextList& pChannels = std::nullopt,
                                 const OptionalJson& pExtraParams = std::nullopt,
                                 Callback callback = {});
    void modifyParseObject(const Text& pClassName, const Text& pObjectId,
                           const OptionalJson& parameters = std::nullopt, Callback callback = {});
    void modifyParseInstallation(const Text& pObjectId, const Text& pDeviceToken = std::nullopt,
                                 const TextList& pChannels = std::nullopt,
                                 const OptionalJson& pExtraParams = std::nullopt,
                                 Callback callback = {});
    // offset and limit are numbers so that a fraction can be refused like the game refuses it.
    void getParseObjects(const Text& pClassName, const Text& pObjectId = std::nullopt,
                         const Text& jsonEncodedQueryConditions = std::nullopt, double offset = 0,
                         double limit = 20, const Text& order = std::nullopt,
                         const Text& pIncludes = std::nullopt, Callback callback = {});

    // The first object of the list whose own member propertyName equals propertyValue, where a
    // text and a number compare by value ("5" equals 5).
    static OptionalJson getParseObjectWithProperty(const Text& propertyName,
                                                   const OptionalJson& propertyValue,
                                                   const OptionalJson& searchArray);

    // The "results" of the last completed query; none after a failed one.
    const OptionalJson& lastGetParseObjectResult() const { return lastGetParseObjectsResponse; }

    const std::string parseAppId;
    const std::string parseRestKey;

private:
    enum class Kind { CloudFunction, CreateObject, ModifyObject, GetObjects };

    struct Slots {
        std::optional<platform::HttpClient::RequestId> request;
        Callback callback;
    };

    ZPParseUtils(std::string restApiRoot, std::string appId, std::string restKey,
                 platform::HttpClient& http);

    bool busy(Kind kind) const { return slots(kind).request.has_value(); }
    Slots& slots(Kind kind) { return slots_[static_cast<std::size_t>(kind)]; }
    const Slots& slots(Kind kind) const { return slots_[static_cast<std::size_t>(kind)]; }

    void addHeaders(platform::HttpRequest& request) const;
    void send(Kind kind, platform::HttpRequest request, Callback callback);
    void instanceRequestor(Kind kind, platform::HttpRequest request);
    void deleteRequestor(Kind kind);
    void onReply(Kind kind, const platform::HttpResponse& reply);

    static std::string jsonBody(const OptionalJson& parameters);

    const std::string restApiRoot_;
    platform::HttpClient& http_;
    std::array<Slots, 4> slots_;
    OptionalJson lastGetParseObjectsResponse;
};
