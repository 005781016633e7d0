/*
 * Switches the four powers on and off. The flags are the lasting state, held by one object in the
 * current game session; the clips on the hero only mirror them and can be shown again from them.
 * The enable methods all go through switchPower, and two hooks let other code read the charge
 * attack and god mode flags.
 */
#include "game/ZPGamePowers.h"

#include <memory>

#include "game/GameSession.h"
#include "game/ZPGameFeedback.h"

namespace {

constexpr const char* kMagnetClip = "magnetic_field_zp";
constexpr const char* kGodModeClip = "god_mode_sphere";
constexpr const char* kChargeAttackClip = "charge_shield";
constexpr const char* kCoinGeneratorClip = "coins_gen_aura";

// Returns the session's own pointer by reference, so getInstance can fill it in.
std::unique_ptr<ZPGamePowers>& thePowers() {
    return GameSession::current().powers;
}

// A hero without the clip only keeps the flag.
void showOnHero(const char* effectClip, bool visible) {
    const auto hero = ZPGameUtils::zpHeroPlayer();
    if (platform::DisplayObject* effect = hero ? hero->getChildByName(effectClip) : nullptr) {
        effect->setVisible(visible);
    }
}

// The cat flashes as a power comes on.
void switchPower(const char* effectClip, bool& flag, bool enable) {
    showOnHero(effectClip, enable);
    // The flag must still hold its old value here: enabling a power that is already on shows the
    // clip again but does not flash.
    if (enable && !flag) ZPGameFeedback::flashHero();
    flag = enable;
}

}  // namespace

ZPGamePowers& ZPGamePowers::getInstance() {
    auto& powers = thePowers();
    if (!powers) {
        powers.reset(new ZPGamePowers());
        // The hooks look the object up at each call instead of capturing it, so they cannot be
        // left pointing at deleted powers.
        hooks().chargeAttackOn = [] { return getInstance().heroPowerChargeAttackEffect; };
        hooks().godModeOn = [] { return getInstance().heroPowerGodModeEffect; };
    }
    return *powers;
}

void ZPGamePowers::enablePowerEffectMagnet(bool enable) {
    switchPower(kMagnetClip, heroPowerMagnetEffect, enable);
}

void ZPGamePowers::enablePowerEffectGodMode(bool enable) {
    switchPower(kGodModeClip, heroPowerGodModeEffect, enable);
}

void ZPGamePowers::enablePowerEffectChargeAttack(bool enable) {
    switchPower(kChargeAttackClip, heroPowerChargeAttackEffect, enable);
}

void ZPGamePowers::enablePowerEffectCoinGeneratorMode(bool enable) {
    switchPower(kCoinGeneratorClip, heroPowerCoinsGeneratorEffect, enable);
}

void ZPGamePowers::disableAllPowerEffects() {
    enablePowerEffectMagnet(false);
    enablePowerEffectGodMode(false);
    enablePowerEffectChargeAttack(false);
    enablePowerEffectCoinGeneratorMode(false);
}

void ZPGamePowers::refreshPowerEffectsOnHero() {
    showOnHero(kMagnetClip, heroPowerMagnetEffect);
    showOnHero(kGodModeClip, heroPowerGodModeEffect);
    showOnHero(kChargeAttackClip, heroPowerChargeAttackEffect);
    showOnHero(kCoinGeneratorClip, heroPowerCoinsGeneratorEffect);
}
