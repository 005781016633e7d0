/*
 * Has the library create each of the listed classes as a ZPStageItem.
 */
#include "game/ZPStageItem.h"

void ZPStageItem::bindLibraryClasses(platform::Library& library) {
    for (const char* name : LIBRARY_CLASSES) library.bind<ZPStageItem>(name);
}
