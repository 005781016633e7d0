#include "app/ContentStart.h"

#include "game/ZPGameInitializers.h"
#include "platform/app/Log.h"

void showContent(platform::ContentLoader& loader, const platform::StageSettings& settings,
                 platform::Runtime& runtime, platform::ContentResources& resources,
                 platform::ContentReport& report) {
    loader.load(runtime.library(), runtime.sound().library(), resources, report);
    // The game's own classes take their library names before the names are checked.
    ZPGameInitializers::bindLibraryClasses(runtime.library());
    loader.verify(runtime.library(), report);
    loader.buildStage(settings, runtime.library(), runtime.stage(), report);
    platform::log("Content: " + std::to_string(loader.clipClasses().size()) + " clip classes, " +
                  std::to_string(report.problems().size()) + " problems");
}
