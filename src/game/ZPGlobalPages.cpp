#include "game/ZPGlobal.h"

void ZPGlobal::gotoPage(int, std::shared_ptr<platform::Clip>, bool) {}
void ZPGlobal::gotoPreviousPage(std::shared_ptr<platform::Clip>) {}
