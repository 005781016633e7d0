/*
 * Creates the run's variables on first use; the current game session owns them.
 */
#include "game/ZPGameVars.h"

#include "game/GameSession.h"

namespace {

std::unique_ptr<ZPGameVars>& theGameVars() {
    return GameSession::current().vars;
}

}  // namespace

ZPGameVars& ZPGameVars::getInstance() {
    auto& vars = theGameVars();
    if (!vars) vars.reset(new ZPGameVars());
    return *vars;
}
