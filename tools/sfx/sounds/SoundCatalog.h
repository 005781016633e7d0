#pragma once

#include <span>
#include <string_view>

#include "sfx/synth/Samples.h"

namespace platform::sfx {

// One sound of the game under its library name, and how to synthesise it: the finished
// samples, ready to be written as they are.
struct SoundRecipe {
    std::string_view name;
    Samples (*synthesise)();
};

// Every sound the game plays.
std::span<const SoundRecipe> soundRecipes();
// Null for a name that is not a sound of the game.
const SoundRecipe* findSoundRecipe(std::string_view name);

}  // namespace platform::sfx
