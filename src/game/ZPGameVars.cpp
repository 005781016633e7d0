#include "game/ZPGameVars.h"

namespace {

std::unique_ptr<ZPGameVars>& theGameVars() {
    static std::unique_ptr<ZPGameVars> vars;
    return vars;
}

}  // namespace

ZPGameVars& ZPGameVars::getInstance() {
    auto& vars = theGameVars();
    if (!vars) vars.reset(new ZPGameVars());
    return *vars;
}

void ZPGameVars::resetForTests() {
    theGameVars().reset();
}
