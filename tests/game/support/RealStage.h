#pragma once

#include <string>

#include "game/ZPGameInitializers.h"
#include "game/ZPGlobal.h"
#include "game/ZPStageItem.h"
#include "platform/app/Runtime.h"
#include "platform/content/ContentLoader.h"
#include "widgets/ZPBmpFontTextField.h"
#include "widgets/ZPFingerprint.h"

// A loader of the game's real content: the authored files first, then what the tools generated.
inline platform::ContentLoader gameContentLoader() {
    return platform::ContentLoader(platform::ContentSearchPath(
        {std::string(ZP_SOURCE_DIR) + "/content", std::string(ZP_GENERATED_CONTENT_DIR)}));
}

// The game's real content on the runtime's stage, with the game's classes bound to their library
// names, and a global object (store only) on its root clip. Null when the stage cannot be built.
inline ZPGlobal* loadRealStage(platform::Runtime& runtime) {
    platform::ContentLoader loader = gameContentLoader();
    platform::ContentReport report;
    const platform::StageSettings settings = loader.readStage(report);
    loader.loadClips(runtime.library(), report);
    loader.loadArt(runtime.library(), report);
    ZPGameInitializers::bindLibraryClasses(runtime.library());
    if (!loader.buildStage(settings, runtime.library(), runtime.stage(), report)) return nullptr;
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    global.mainTimeLine = runtime.stage().root();
    return &global;
}
