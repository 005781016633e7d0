#pragma once

namespace platform::sfx {

// Amplitude envelope of a note held for `gate` seconds: a linear attack, an exponential decay
// (time constant `decay`) towards `sustain`, and a smooth release to silence after the gate.
struct Adsr {
    double attack = 0.005;
    double decay = 0.2;
    double sustain = 0.6;
    double release = 0.1;

    double length(double gate) const { return gate + release; }
    float at(double time, double gate) const;

private:
    double held(double time) const;
};

}  // namespace platform::sfx
