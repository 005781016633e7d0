#include "game/ZPHomePageManager.h"

ZPHomePageManager::ZPHomePageManager() = default;
ZPHomePageManager& ZPHomePageManager::getInstance() {
    static ZPHomePageManager instance;
    return instance;
}
void ZPHomePageManager::resetForTests() {}
void ZPHomePageManager::resetAll() {}
void ZPHomePageManager::refreshPage() {}
void ZPHomePageManager::startHomepage() {}
