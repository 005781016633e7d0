#pragma once

#include "game/ZPGameUtils.h"

// The four timed powers of a run: one flag each, the matching effect clip on the hero, and
// their durations. The controller switches them on and off; the game rules read the flags.
class ZPGamePowers : public ZPGameUtils {
public:
    // Seconds a power lasts: the reload of its finger.
    static constexpr int durationPowerEffectMagnet = 10;
    static constexpr int durationPowerEffectChargeAttack = 2;
    static constexpr int durationPowerEffectGodMode = 10;
    static constexpr int durationPowerEffectCoinGenerator = 15;

    // The first call creates the powers, all off, and lets the game speed and the hero
    // collision see the charge attack and god mode.
    static ZPGamePowers& getInstance();

    // Each shows or hides its effect clip on the hero (when the hero has it) and sets its flag.
    void enablePowerEffectMagnet(bool enable);
    void enablePowerEffectGodMode(bool enable);
    void enablePowerEffectChargeAttack(bool enable);
    void enablePowerEffectCoinGeneratorMode(bool enable);
    // A new run starts with every power off.
    void disableAllPowerEffects();
    // Shows each effect clip again from its flag, for a run continued after a death.
    void refreshPowerEffectsOnHero();

    // Read by the game rules; only the operations above change them.
    bool heroPowerMagnetEffect = false;
    bool heroPowerGodModeEffect = false;
    bool heroPowerChargeAttackEffect = false;
    bool heroPowerCoinsGeneratorEffect = false;

private:
    ZPGamePowers() = default;
};
