/*
 * Loads the content into a LoadedContent that belongs to the loading task, then moves it into the
 * runtime in a later step. showContent() needs the finished result of startLoading() and empties
 * its libraries and report; the resources stay in it.
 */
#include "app/ContentStart.h"

#include "game/ZPGameInitializers.h"
#include "platform/app/Log.h"

std::future<LoadedContent> startLoading(platform::ContentLoader& loader, bool alongside) {
    // The loader is captured by reference and must outlive the load. Deferred, the load runs on
    // the thread that asks for the result.
    return std::async(alongside ? std::launch::async : std::launch::deferred, [&loader] {
        LoadedContent content;
        loader.load(content.library, content.sounds, content.resources, content.report);
        return content;
    });
}

void showContent(platform::ContentLoader& loader, const platform::StageSettings& settings,
                 platform::Runtime& runtime, LoadedContent& content,
                 platform::ContentReport& report) {
    runtime.library() = std::move(content.library);
    runtime.sound().library() = std::move(content.sounds);
    report.merge(std::move(content.report));
    // The game's own classes take their library names before the names are checked.
    ZPGameInitializers::bindLibraryClasses(runtime.library());
    loader.verify(runtime.library(), report);
    loader.buildStage(settings, runtime.library(), runtime.stage(), report);
    platform::log("Content: " + std::to_string(loader.clipClasses().size()) + " clip classes, " +
                  std::to_string(report.problems().size()) + " problems");
}
