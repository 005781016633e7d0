// The headless driver on any script: every line gets one answer that is a JSON object, and no
// line crashes, hangs or kills the driver. Runs on the built-in test stage. The commands that
// write a file to a name from the script (shot, render) are left out: a fuzzer would scatter
// pictures over the disk.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/HeadlessDriver.h"
#include "app/TestStage.h"
#include "platform/app/Log.h"
#include "platform/app/Runtime.h"

namespace {

struct World {
    std::unique_ptr<platform::Runtime> runtime;
    std::unique_ptr<TestStage> stage;
};

// One world for many inputs; a new one after an input has quit the program.
World& world() {
    static World w;
    if (!w.runtime || w.runtime->application().quitRequested()) {
        w.stage.reset();
        w.runtime.reset();
        static const std::filesystem::path dataDir = [] {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "zpcat-fuzz-driver-XXXXXX").string();
            if (mkdtemp(pattern.data()) == nullptr) abort();
            platform::setLogSink([](const std::string&) {});
            return std::filesystem::path(pattern);
        }();
        platform::RuntimeOptions options;
        options.manualClock = true;
        options.silentSound = true;
        options.dataDir = dataDir;
        options.seed = 7;
        w.runtime = std::make_unique<platform::Runtime>(options);
        w.stage = std::make_unique<TestStage>(*w.runtime);
    }
    return w;
}

bool writesAFile(const std::string& line) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    return line.compare(start, 4, "shot") == 0 || line.compare(start, 6, "render") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string script;
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    int commands = 0;
    for (std::string line; std::getline(lines, line);) {
        if (writesAFile(line)) continue;
        script += line + "\n";
        if (line.find_first_not_of(" \t\r") != std::string::npos && line[0] != '#') ++commands;
    }
    World& w = world();
    HeadlessDriver driver(*w.runtime);
    std::istringstream in(script);
    std::ostringstream out;
    driver.run(in, out);

    std::istringstream answers(out.str());
    int answered = 0;
    for (std::string answer; std::getline(answers, answer); ++answered) {
        if (!nlohmann::json::parse(answer, nullptr, false).is_object()) abort();
    }
    // Every command is answered, unless the script ended the run early.
    if (answered != commands && !driver.finished() && !w.runtime->application().quitRequested()) {
        abort();
    }
    return 0;
}
