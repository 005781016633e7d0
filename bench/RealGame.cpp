/*
 * Brings up the game in a fixed order for benchmarks: stage settings, runtime and session,
 * content, class binding, stage, fonts, global object and game initialisation. The settings are
 * read first because the runtime's options need the stage's size and frame rate. If the temporary
 * folder or the stage cannot be made, the constructor stops early and global_ stays null, which is
 * how ready tells the caller.
 */
#include "RealGame.h"

#include <unistd.h>

#include "game/ZPBitmapFonts.h"
#include "game/ZPGameInitializers.h"
#include "platform/app/Log.h"
#include "platform/content/ContentLoader.h"

namespace bench {

RealGame::RealGame() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zp-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dataRoot_ = pattern;
    // The sink holds this object's address, so the destructor has to replace it before logLines_
    // goes.
    platform::setLogSink([this](const std::string& line) { logLines_.push_back(line); });

    platform::ContentLoader loader(
        platform::ContentSearchPath({ZP_CONTENT_DIR, ZP_GENERATED_CONTENT_DIR}));
    platform::ContentReport report;
    const platform::StageSettings settings = loader.readStage(report);
    platform::RuntimeOptions options;
    options.manualClock = true;
    options.silentSound = true;
    options.dataDir = dataRoot_ / "data";
    options.seed = 7;
    options.manufacturer = "Linux";
    options.stageWidth = settings.width;
    options.stageHeight = settings.height;
    options.frameRate = settings.frameRate;
    runtime_ = std::make_unique<platform::Runtime>(options);
    session_ = std::make_unique<GameSession>(*runtime_);

    loader.load(runtime_->library(), runtime_->sound().library(), resources_, report);
    // Comes after load has filled the library and before buildStage uses it.
    ZPGameInitializers::bindLibraryClasses(runtime_->library());
    if (dataRoot_.empty() ||
        !loader.buildStage(settings, runtime_->library(), runtime_->stage(), report)) {
        return;
    }
    // The store-only global object starts no font registry; the program's start-up loads the
    // fonts from these same resources.
    loadFonts();
    ZPGlobal& global = ZPGlobal::createWithStoreOnlyForTests();
    global.mainTimeLine = runtime_->stage().root();
    global.getLocalParseInstallationId(true, true);
    global_ = &global;
    ZPGameInitializers::gameInit();
}

RealGame::~RealGame() {
    // The session was built on a reference to the runtime, so it goes first; the data folder is
    // removed only after both are gone.
    session_.reset();
    runtime_.reset();
    platform::setLogSink({});
    if (!dataRoot_.empty()) std::filesystem::remove_all(dataRoot_);
}

int RealGame::loadedFonts() const {
    int loaded = 0;
    for (int type = 0; type < ZPBitmapFonts::FONT_COUNT; ++type) {
        if (ZPBitmapFonts::getInstance().isLoaded(type)) ++loaded;
    }
    return loaded;
}

void RealGame::loadFonts() const {
    const platform::ContentResources& resources = resources_;
    ZPBitmapFonts::getInstance(
        [&resources](const std::string& name) { return resources.bytes(name); },
        [&resources](const std::string& name) { return resources.bitmap(name); });
}

}  // namespace bench
