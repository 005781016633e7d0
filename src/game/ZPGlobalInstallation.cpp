/*
 * Keeps the installation's identity in the store and matches it with a record on the backend. A
 * sync without a stored id generates one and creates a record; with an id it looks the record up
 * and creates it only when none is found. Both ways end in finishSync, which sets the state,
 * raises the event and calls the callback. Replies arrive through callbacks that capture this, so
 * the global object must still exist when they run.
 */
#include <algorithm>
#include <cctype>
#include <memory>

#include "common/MyConstants.h"
#include "game/ZPGlobal.h"
#include "game/ZPLowerCase.h"
#include "game/ZPSettings.h"
#include "platform/app/Log.h"
#include "utility/ZPParseUtils.h"

using nlohmann::json;

namespace {

constexpr const char* kInstallationIdKey = "inst_id";
constexpr const char* kInstallationObjectIdKey = "inst_oid";
constexpr const char* kPushTokenKey = "push_token";
constexpr const char* kFindInstallationFunction = "zpFindInstallation";

// A missing key, a null and a value of another type all read as none. The type check matters
// because get<std::string> throws on a value that is not text.
ZPGlobal::Text storedText(const json& data, const char* key) {
    if (!data.contains(key) || !data[key].is_string()) return std::nullopt;
    return data[key].get<std::string>();
}

// None is written as null and the key stays; storedText reads it back as none.
void storeText(json& data, const char* key, const ZPGlobal::Text& value) {
    data[key] = value ? json(*value) : json(nullptr);
}

// The "objectId" of a backend object, if it names one that later requests can use: a short
// text of letters and digits. The id goes into request addresses and into the store, so a reply
// can neither steer a request elsewhere nor plant megabytes in every save.
ZPGlobal::Text objectIdOf(const std::optional<json>& object) {
    if (!object || !object->is_object()) return std::nullopt;
    const ZPGlobal::Text id = storedText(*object, "objectId");
    constexpr std::size_t kMaxObjectIdLength = 32;
    // For example, "Ab3xK9" passes, while "a/b" fails on the slash and a text of 33 letters fails
    // on its length. The lambda takes unsigned char because isalnum is undefined for negative
    // values.
    const bool usable =
        id && !id->empty() && id->size() <= kMaxObjectIdLength &&
        std::all_of(id->begin(), id->end(), [](unsigned char c) { return std::isalnum(c) != 0; });
    return usable ? id : std::nullopt;
}

}  // namespace

ZPGlobal::Text ZPGlobal::getLocalParseInstallationId(bool generateIfDoesNotExist,
                                                     bool flushEventually) {
    Text id = storedText(sharedGameObj->data(), kInstallationIdKey);
    // A new id is put in the store's data at once but reaches the disk only with flushEventually
    // or a later flush. If no id can be generated, the result stays none and nothing is written.
    if (!id && generateIfDoesNotExist) {
        id = ZPParseUtils::generateNewUuid();
        if (id) setLocalParseInstallationId(id, flushEventually);
    }
    return id;
}

void ZPGlobal::setLocalParseInstallationId(const Text& newInstallationId, bool flush) {
    storeText(sharedGameObj->data(), kInstallationIdKey, newInstallationId);
    if (flush) sharedGameObj->flush();
}

ZPGlobal::Text ZPGlobal::getLocalParseInstallationObjectId() const {
    return storedText(sharedGameObj->data(), kInstallationObjectIdKey);
}

void ZPGlobal::setLocalParseInstallationObjectId(const Text& newObjectId, bool flush) {
    storeText(sharedGameObj->data(), kInstallationObjectIdKey, newObjectId);
    if (flush) sharedGameObj->flush();
}

ZPGlobal::Text ZPGlobal::currentPushToken() const {
    return storedText(sharedGameObj->data(), kPushTokenKey);
}

json ZPGlobal::getExtraInstallationParams(bool includeGCM) const {
    auto textOrNull = [](const Text& text) { return text ? json(*text) : json(nullptr); };
    json params = {{"timeZone", textOrNull(deviceTimezone)},
                   {"appVersion", textOrNull(deviceAppVersion)},
                   {"deviceLanguage", textOrNull(deviceLanguage)}};
    // Only token updates for Android ask for the sender id; creating a record leaves it out.
    if (includeGCM) params["GCMSenderId"] = ZPSettings::current().pushSenderId;
    return params;
}

void ZPGlobal::syncParseInstallation(const SyncCallback& callbackOnCompleted) {
    platform::log("InitializeSync -> Synchronizing Installation");
    // Called with its defaults, so it does not generate an id: none here means that this
    // installation has no identity yet.
    const Text id = getLocalParseInstallationId();
    installationSyncronizationState = ZP_INSTALLATION_SYNC_STATE_RUNNING;

    if (!id) {
        const Text newId = ZPParseUtils::generateNewUuid();
        if (!newId) {
            platform::log("InitializeSync -> Synchronization failed");
            finishSync(false, callbackOnCompleted);
            return;
        }
        // Not flushed here, because the creation handler flushes on success and on failure alike.
        // The id therefore outlasts a failed creation, and the next sync takes the lookup path
        // with it.
        setLocalParseInstallationId(newId, false);
        platform::log("InitializeSync -> Synchronization first time with generated uuid: '" +
                      *newId + "'");
        createInstallationRecord(*newId, true, callbackOnCompleted);
        return;
    }

    ZPParseUtils* parse = ZPParseUtils::getInstance();
    if (!parse) {
        platform::log("InitializeSync -> Synchronization failed");
        finishSync(false, callbackOnCompleted);
        return;
    }
    // The same lower-case form goes into the request and into the search of the reply, so the two
    // agree even if the stored id has capitals.
    const std::string lowerId = zpLowerCase(*id);
    // Reading installations takes the master key, which stays on the backend: its function
    // answers the records of this installation id, as a query of the class would.
    parse->runParseCloudFunction(
        kFindInstallationFunction, json{{"installationId", lowerId}},
        [this, storedId = *id, lowerId, callbackOnCompleted](
            const ZPParseUtils::OptionalJson& response, const Text& responseType, bool error) {
            // An absent response type also differs from "Array" and so counts as a failure.
            if (error || responseType != "Array") {
                platform::log("InitializeSync -> Synchronization failed");
                finishSync(false, callbackOnCompleted);
                return;
            }
            const auto found =
                ZPParseUtils::getParseObjectWithProperty("installationId", json(lowerId), response);
            // No record carries this id, so one is created under the stored id. Passing false for
            // firstTime sends a push token already held along with it.
            if (!found) {
                createInstallationRecord(storedId, false, callbackOnCompleted);
                return;
            }
            platform::log("InitializeSync -> Sync is up to date");
            // When the reply to an earlier creation was lost, the record found is the only
            // source of its object id, and token updates cannot go out without it.
            const Text foundObjectId = objectIdOf(found);
            // An unusable object id never replaces the stored one, and an equal one costs no write
            // to disk.
            if (foundObjectId && foundObjectId != getLocalParseInstallationObjectId()) {
                setLocalParseInstallationObjectId(foundObjectId, true);
            }
            finishSync(true, callbackOnCompleted);
        });
}

void ZPGlobal::createInstallationRecord(const std::string& installationId, bool firstTime,
                                        const SyncCallback& callbackOnCompleted) {
    const std::string attempt = firstTime ? "(2)" : "(1)";
    // A shared box for the id that createParseInstallation returns. The handler is made before
    // that value exists, so it holds the box and reads it when the reply comes. If the handler
    // runs before the call returns, the box is still none and the stored id stays as it is.
    auto sentId = std::make_shared<Text>();
    ZPParseUtils::Callback onCreated = [this, firstTime, attempt, sentId, callbackOnCompleted](
                                           const ZPParseUtils::OptionalJson& response, const Text&,
                                           bool failed) {
        // A reply without a usable object id confirms no record the game can name later.
        const Text objectId = objectIdOf(response);
        const bool error = failed || !objectId;
        if (!error) {
            platform::log("InitializeSync -> " + attempt +
                          " Installation syncronized with success!");
            if (*sentId) setLocalParseInstallationId(*sentId);
            setLocalParseInstallationObjectId(objectId);
        } else {
            platform::log("InitializeSync -> " + attempt + " Failed to syncronized Installation");
            // On a first attempt the installation id is new, so an object id left in the store
            // cannot belong to it and is cleared. On a later attempt the known object id is kept.
            if (firstTime) setLocalParseInstallationObjectId(std::nullopt);
        }
        sharedGameObj->flush();
        finishSync(!error, callbackOnCompleted);
    };

    ZPParseUtils* parse = ZPParseUtils::getInstance();
    if (!parse) {
        // Without a client the same handler runs as a failed reply, so the log, the flush and
        // finishSync happen as usual.
        onCreated(std::nullopt, std::nullopt, true);
        return;
    }
    const std::string deviceType = isIos() ? ZPParseUtils::ZP_PARSE_DEVICE_TYPE_IOS
                                           : ZPParseUtils::ZP_PARSE_DEVICE_TYPE_ANDROID;
    // A freshly generated identity starts without a token; its token follows through
    // submitTokenUpdate.
    const Text deviceToken = firstTime ? std::nullopt : currentPushToken();
    *sentId = parse->createParseInstallation(installationId, deviceType, deviceToken, std::nullopt,
                                             getExtraInstallationParams(false), onCreated);
}

void ZPGlobal::finishSync(bool success, const SyncCallback& callbackOnCompleted) {
    // The state is set before anyone is told, so event listeners and the callback see the final
    // value, 1 or 2, and not 3 for running. Listeners hear of it before the callback does.
    installationSyncronizationState =
        success ? ZP_INSTALLATION_SYNC_STATE_SUCCESS : ZP_INSTALLATION_SYNC_STATE_FAILED;
    platform::Event finished(MyConstants::ON_PARSE_INSTALLATION_SYNC_FINISHED);
    dispatchEvent(finished);
    if (callbackOnCompleted) callbackOnCompleted(installationSyncronizationState);
}
