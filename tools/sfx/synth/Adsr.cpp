/*
 * Computes the level in two steps: held gives the curve before release, and at scales it down once
 * the gate has passed.
 */
#include "sfx/synth/Adsr.h"

#include <cmath>
#include <numbers>

namespace platform::sfx {

double Adsr::held(double time) const {
    if (time < attack) return time / attack;
    if (decay <= 0.0) return sustain;
    return sustain + (1.0 - sustain) * std::exp(-(time - attack) / decay);
}

float Adsr::at(double time, double gate) const {
    if (time < 0.0) return 0.0f;
    if (time < gate) return static_cast<float>(held(time));
    if (release <= 0.0 || time >= gate + release) return 0.0f;
    const double progress = (time - gate) / release;
    // Release starts from the level reached at the gate, so a note let go mid-attack does not
    // jump.
    return static_cast<float>(held(gate) * 0.5 * (1.0 + std::cos(std::numbers::pi * progress)));
}

}  // namespace platform::sfx
