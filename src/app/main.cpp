#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>

#include "app/ContentStart.h"
#include "app/DesktopControls.h"
#include "app/DesktopShell.h"
#include "app/DriverGamepad.h"
#include "app/GameEntry.h"
#include "app/HeadlessDriver.h"
#include "app/ProgramExit.h"
#include "app/ProgramOptions.h"
#include "app/ProgramVersion.h"
#include "app/RunStateReport.h"
#include "app/SessionRecorder.h"
#include "app/StartSeed.h"
#include "app/TestStage.h"
#include "app/native/NativePlatforms.h"
#include "game/GameSession.h"
#include "game/ZPSettings.h"
#include "platform/app/Log.h"
#include "platform/app/Runtime.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ProgramContent.h"
#include "platform/sound/WavDecoder.h"

namespace {

std::string manufacturerFor(const std::string& platform) {
    if (platform == "ios") return "Apple iOS (simulated)";
    if (platform == "android") return "Android Linux (simulated)";
    return SDL_GetPlatform();
}

// Log lines go to a file when asked, one a line, flushed as they come.
void routeLog(const std::string& logFile) {
    if (logFile.empty()) return;
    auto out = std::make_shared<std::ofstream>(logFile, std::ios::app);
    if (!*out) {
        std::cerr << "Cannot open the log file " << logFile << "\n";
        return;
    }
    platform::setLogSink([out](const std::string& line) { *out << line << '\n' << std::flush; });
}

// The authored content first, then what the build's tools generated: an installed program's
// beside it, else the build tree's; --content replaces the authored folder.
platform::ContentSearchPath contentSearchPath(const ProgramOptions& options) {
    auto folders = platform::programContentFolders(
        platform::runningExecutable(),
        {ZP_INSTALLED_DATA_DIR "/content", ZP_INSTALLED_DATA_DIR "/generated"},
        {ZP_CONTENT_DIR, ZP_GENERATED_CONTENT_DIR});
    if (!options.contentDir.empty()) folders.authored = options.contentDir;
    platform::log("Content folders: " + folders.authored.string() + ", " +
                  folders.generated.string());
    return folders.searchPath();
}

// What the game adds to the session's state.
std::vector<StateReporter> stateReporters(const ProgramOptions& options) {
    if (options.testStage) return {};
    return {reportGlobalState, reportRunState};
}

int runHeadless(platform::Runtime& runtime, const ProgramOptions& options,
                const std::vector<platform::ContentLoader::ClipClass>& classes) {
    HeadlessDriver driver(runtime);
    driver.setProgramVersion(kProgramVersion);
    driver.setContentClasses(classes);
    for (auto& reporter : stateReporters(options)) driver.addStateReporter(std::move(reporter));
    DriverGamepad pad(runtime.application());
    driver.addCommand("pad",
                      [&pad](const std::vector<std::string>& words) { return pad.command(words); });
    if (!options.testStage) driver.addCommand("theme", chooseTheme);
    if (options.script.empty()) {
        driver.run(std::cin, std::cout);
        return driver.exitCode();
    }
    std::ifstream script(options.script);
    if (!script) {
        std::cerr << "Cannot read the script " << options.script << "\n";
        return 2;
    }
    driver.run(script, std::cout);
    return driver.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = ProgramOptions::parse(argc, argv, error);
    if (!options) {
        std::cerr << error << "\n" << ProgramOptions::usage();
        return 2;
    }
    if (options->help) {
        std::cout << ProgramOptions::usage();
        return 0;
    }
    if (options->version) {
        std::cout << "zpcat " << kProgramVersion << "\n";
        return 0;
    }
    routeLog(options->logFile);
    if (!options->settingsFile.empty()) {
        std::string settingsError;
        auto settings = ZPSettings::fromFile(options->settingsFile, settingsError);
        if (!settings) {
            std::cerr << "Cannot use the settings: " << settingsError << "\n";
            return 2;
        }
        ZPSettings::replace(std::move(*settings));
    }

    platform::RuntimeOptions ro;
    // A recorded window session steps the manual clock in real time, as its replay will.
    ro.manualClock = options->headless || !options->recordFile.empty();
    ro.stepsInRealTime = !options->headless && !options->recordFile.empty();
    ro.silentSound = options->headless;
    ro.dataDir = options->dataDir;
    ro.seed = startSeed(options->seedGiven ? std::optional(options->seed) : std::nullopt);
    ro.manufacturer = manufacturerFor(options->platform);

    platform::ContentLoader loader(contentSearchPath(*options));
    // Headless frames are drawn at 1x unless a shot asks for more: the fonts baked at twice the
    // size are read then.
    loader.setDecodeFinerSheetsLater(options->headless);
    platform::ContentReport report;
    platform::StageSettings settings;
    std::future<LoadedContent> loading;
    if (!options->testStage) {
        settings = loader.readStage(report);
        ro.stageWidth = settings.width;
        ro.stageHeight = settings.height;
        ro.frameRate = settings.frameRate;
    }
    // The content loads while the runtime opens the audio device and the window opens; both
    // may convert samples.
    platform::prepareSampleConversion();
    if (!options->testStage) loading = startLoading(loader, !options->headless);
    platform::Runtime runtime(ro);
    // The game's state, made after the runtime and dropped before it.
    GameSession session(runtime);
    if (options->headless && options->unixTime) {
        runtime.manualClock()->setUnixTime(*options->unixTime);
    }
    registerNativeHalves(runtime, options->platform, options->headless, ro.seed);

    // The window opens while the content loads.
    std::unique_ptr<DesktopShell> shell;
    if (!options->headless) {
        shell = std::make_unique<DesktopShell>(
            runtime, DesktopShell::Options{options->quitAfterFrames, options->windowShot,
                                           options->windowSize, options->fullscreen});
        if (!shell->open()) return 1;
    }

    std::unique_ptr<TestStage> testStage;
    LoadedContent content;
    if (options->testStage) {
        testStage = std::make_unique<TestStage>(runtime);
    } else {
        content = loading.get();
        showContent(loader, settings, runtime, content, report);
        runGameEntry(runtime, content.resources);
    }

    std::unique_ptr<DesktopControls> keys;
    if (!options->testStage) keys = std::make_unique<DesktopControls>(runtime);

    std::unique_ptr<SessionRecorder> recorder;
    if (shell && !options->recordFile.empty()) {
        recorder = SessionRecorder::toFile(runtime, options->recordFile, kProgramVersion,
                                           stateReporters(*options));
        if (!recorder) return 2;
    }
    int exitCode = 0;
    if (shell) {
        // The first page's art is rasterised on a few threads instead of by the first frame.
        shell->warmFirstFrame();
        exitCode = shell->run();
        // The recording ends with the state the session ended in; the quick exit runs no
        // destructors.
        recorder.reset();
    } else {
        exitCode = runHeadless(runtime, *options, loader.clipClasses());
    }
    return leaveProgram(runtime, exitCode);
}
