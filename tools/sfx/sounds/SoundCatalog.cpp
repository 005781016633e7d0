#include "sfx/sounds/SoundCatalog.h"

#include <algorithm>
#include <array>

#include "sfx/sounds/Effects.h"
#include "sfx/sounds/Themes.h"
#include "sfx/synth/Mastering.h"

namespace platform::sfx {

namespace {

// The game starts every effect 120 ms into its file (shots 10 ms) and every pass of the music
// 60 ms in; what lies before is never heard.
constexpr double kEffectStartMs = 120.0;
constexpr double kShotStartMs = 10.0;
constexpr double kMusicStartMs = 60.0;

constexpr double kPeakDbfs = -3.0;
// A button pop is heard at every touch, close to the ear: it stays quieter.
constexpr double kButtonPeakDbfs = -6.0;

Samples effect(Samples (*synthesise)(), double startMs = kEffectStartMs,
               double peakDbfs = kPeakDbfs) {
    return finishEffect(synthesise(), startMs, peakDbfs);
}

Samples music(Samples (*synthesise)()) {
    return finishMusicLoop(synthesise(), kMusicStartMs, kPeakDbfs);
}

constexpr std::array kRecipes = {
    SoundRecipe{"snd_coin", [] { return effect(coinChime); }},
    SoundRecipe{"snd_enemy_explosion", [] { return effect(enemyExplosion); }},
    SoundRecipe{"snd_die", [] { return effect(heroDies); }},
    SoundRecipe{"snd_info", [] { return effect(infoBlip); }},
    SoundRecipe{"snd_shoot", [] { return effect(laserShot, kShotStartMs); }},
    SoundRecipe{"chest_opening", [] { return effect(chestOpening); }},
    SoundRecipe{"got_treasure", [] { return effect(treasureFanfare); }},
    SoundRecipe{"over_button", [] { return effect(buttonPop, kEffectStartMs, kButtonPeakDbfs); }},
    SoundRecipe{"snd_bg_base", [] { return music(skyTheme); }},
    SoundRecipe{"snd_bg_sea", [] { return music(seaTheme); }},
    SoundRecipe{"snd_bg_space", [] { return music(spaceTheme); }},
    SoundRecipe{"snd_bg_desert", [] { return music(desertTheme); }},
};

}  // namespace

std::span<const SoundRecipe> soundRecipes() {
    return kRecipes;
}

const SoundRecipe* findSoundRecipe(std::string_view name) {
    const auto* found =
        std::find_if(kRecipes.begin(), kRecipes.end(),
                     [name](const SoundRecipe& recipe) { return recipe.name == name; });
    return found == kRecipes.end() ? nullptr : &*found;
}

}  // namespace platform::sfx
