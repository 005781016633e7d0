#include "game/ZPGamePowers.h"

#include <memory>

namespace {

constexpr const char* kMagnetClip = "magnetic_field_zp";
constexpr const char* kGodModeClip = "god_mode_sphere";
constexpr const char* kChargeAttackClip = "charge_shield";
constexpr const char* kCoinGeneratorClip = "coins_gen_aura";

std::unique_ptr<ZPGamePowers>& thePowers() {
    static std::unique_ptr<ZPGamePowers> powers;
    return powers;
}

// A hero without the clip only keeps the flag.
void showOnHero(const char* effectClip, bool visible) {
    const auto hero = ZPGameUtils::zpHeroPlayer();
    if (platform::DisplayObject* effect = hero ? hero->getChildByName(effectClip) : nullptr) {
        effect->setVisible(visible);
    }
}

}  // namespace

ZPGamePowers& ZPGamePowers::getInstance() {
    auto& powers = thePowers();
    if (!powers) {
        powers.reset(new ZPGamePowers());
        hooks().chargeAttackOn = [] { return getInstance().heroPowerChargeAttackEffect; };
        hooks().godModeOn = [] { return getInstance().heroPowerGodModeEffect; };
    }
    return *powers;
}

void ZPGamePowers::resetForTests() {
    thePowers().reset();
    hooks().chargeAttackOn = nullptr;
    hooks().godModeOn = nullptr;
}

void ZPGamePowers::enablePowerEffectMagnet(bool enable) {
    showOnHero(kMagnetClip, enable);
    heroPowerMagnetEffect = enable;
}

void ZPGamePowers::enablePowerEffectGodMode(bool enable) {
    showOnHero(kGodModeClip, enable);
    heroPowerGodModeEffect = enable;
}

void ZPGamePowers::enablePowerEffectChargeAttack(bool enable) {
    showOnHero(kChargeAttackClip, enable);
    heroPowerChargeAttackEffect = enable;
}

void ZPGamePowers::enablePowerEffectCoinGeneratorMode(bool enable) {
    showOnHero(kCoinGeneratorClip, enable);
    heroPowerCoinsGeneratorEffect = enable;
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
