// Synthesises the game's sounds: sfx OUTPUT_DIR NAME... writes OUTPUT_DIR/NAME.wav for each
// name. The build lists every sound it expects, and a sound left off that list is an error
// too, so the build's outputs and the catalogue cannot drift apart.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "sfx/sounds/SoundCatalog.h"
#include "sfx/synth/WavEncoder.h"

namespace {

namespace fs = std::filesystem;
using platform::sfx::SoundRecipe;

bool writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " OUTPUT_DIR NAME...\n";
        return 2;
    }
    const fs::path outputDir = argv[1];
    const std::vector<std::string_view> names(argv + 2, argv + argc);

    bool ok = true;
    for (const SoundRecipe& recipe : platform::sfx::soundRecipes()) {
        if (std::find(names.begin(), names.end(), recipe.name) == names.end()) {
            std::cerr << "sound '" << recipe.name << "' is not among the build's outputs\n";
            ok = false;
        }
    }
    std::vector<const SoundRecipe*> recipes;
    for (std::string_view name : names) {
        const SoundRecipe* recipe = platform::sfx::findSoundRecipe(name);
        if (recipe == nullptr) {
            std::cerr << "no sound is named '" << name << "'\n";
            ok = false;
        }
        recipes.push_back(recipe);
    }
    if (!ok) return 1;

    std::error_code error;
    fs::create_directories(outputDir, error);
    if (error) {
        std::cerr << "cannot create " << outputDir << ": " << error.message() << "\n";
        return 1;
    }
    for (const SoundRecipe* recipe : recipes) {
        const fs::path path = outputDir / (std::string(recipe->name) + ".wav");
        if (!writeFile(path, platform::sfx::encodeWav(recipe->synthesise()))) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
