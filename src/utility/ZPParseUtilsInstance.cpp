#include <utility>

#include "game/GameSession.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/net/HttpClient.h"
#include "utility/ZPParseUtils.h"

// The game session's client, apart from the client itself, so that what needs only the client
// (the backend reply fuzz target) does not take the whole game along.

void ZPParseUtils::setRestApiRoot(std::string root) {
    GameSession::current().parseRestApiRoot = std::move(root);
}

// The session's client stands on the current runtime's HTTP client: the session's own runtime,
// which outlives it.
ZPParseUtils* ZPParseUtils::getInstance(const Text& pAppId, const Text& pRestKey) {
    GameSession& session = GameSession::current();
    if (!session.parse) {
        session.parse =
            create(session.parseRestApiRoot, pAppId, pRestKey, platform::current::http());
    }
    return session.parse.get();
}
