#include <SDL.h>

#include <fstream>
#include <iostream>
#include <memory>

#include "app/DesktopShell.h"
#include "app/HeadlessDriver.h"
#include "app/ProgramOptions.h"
#include "app/TestStage.h"
#include "platform/app/Log.h"
#include "platform/app/Runtime.h"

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

int runHeadless(platform::Runtime& runtime, const ProgramOptions& options) {
    HeadlessDriver driver(runtime);
    if (options.script.empty()) {
        driver.run(std::cin, std::cout);
        return 0;
    }
    std::ifstream script(options.script);
    if (!script) {
        std::cerr << "Cannot read the script " << options.script << "\n";
        return 2;
    }
    driver.run(script, std::cout);
    return 0;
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
    routeLog(options->logFile);

    platform::RuntimeOptions ro;
    ro.manualClock = options->headless;
    ro.silentSound = options->headless;
    ro.dataDir = options->dataDir;
    ro.seed = options->seedGiven ? options->seed : SDL_GetPerformanceCounter();
    ro.manufacturer = manufacturerFor(options->platform);
    platform::Runtime runtime(ro);

    TestStage stage(runtime);

    if (options->headless) return runHeadless(runtime, *options);
    DesktopShell shell(runtime, {options->quitAfterFrames, options->windowShot});
    if (!shell.open()) return 1;
    return shell.run();
}
