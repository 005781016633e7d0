#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/ContentStart.h"
#include "app/DesktopControls.h"
#include "app/DesktopShell.h"
#include "app/DriverGamepad.h"
#include "app/GameEntry.h"
#include "app/HeadlessDriver.h"
#include "app/ProgramOptions.h"
#include "app/ProgramVersion.h"
#include "app/RunStateReport.h"
#include "app/SessionRecorder.h"
#include "app/TestStage.h"
#include "app/native/NativePlatforms.h"
#include "game/GameSession.h"
#include "game/ZPSettings.h"
#include "platform/app/Log.h"
#include "platform/app/Runtime.h"
#include "platform/content/ContentLoader.h"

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

// The authored content first, then what the build's tools generated.
platform::ContentSearchPath contentSearchPath(const ProgramOptions& options) {
    std::filesystem::path authored =
        options.contentDir.empty() ? ZP_CONTENT_DIR : options.contentDir;
    return platform::ContentSearchPath({authored, ZP_GENERATED_CONTENT_DIR});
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
    ro.seed = options->seedGiven ? options->seed : SDL_GetPerformanceCounter();
    platform::log("Seed: " + std::to_string(ro.seed));
    ro.manufacturer = manufacturerFor(options->platform);

    platform::ContentLoader loader(contentSearchPath(*options));
    platform::ContentReport report;
    platform::StageSettings settings;
    if (!options->testStage) {
        settings = loader.readStage(report);
        ro.stageWidth = settings.width;
        ro.stageHeight = settings.height;
        ro.frameRate = settings.frameRate;
    }
    platform::Runtime runtime(ro);
    // The game's state, made after the runtime and dropped before it.
    GameSession session(runtime);
    if (options->headless && options->unixTime) {
        runtime.manualClock()->setUnixTime(*options->unixTime);
    }
    registerNativeHalves(runtime, options->platform, options->headless, ro.seed);

    std::unique_ptr<TestStage> testStage;
    platform::ContentResources resources;
    if (options->testStage) {
        testStage = std::make_unique<TestStage>(runtime);
    } else {
        showContent(loader, settings, runtime, resources, report);
        runGameEntry(runtime, resources);
    }

    std::unique_ptr<DesktopControls> keys;
    if (!options->testStage) keys = std::make_unique<DesktopControls>(runtime);

    if (options->headless) return runHeadless(runtime, *options, loader.clipClasses());
    std::unique_ptr<SessionRecorder> recorder;
    if (!options->recordFile.empty()) {
        recorder = SessionRecorder::toFile(runtime, options->recordFile, kProgramVersion,
                                           stateReporters(*options));
        if (!recorder) return 2;
    }
    DesktopShell shell(runtime, {options->quitAfterFrames, options->windowShot, options->windowSize,
                                 options->fullscreen});
    if (!shell.open()) return 1;
    return shell.run();
}
