#pragma once

namespace platform::sfx {

enum class Waveform { Sine, Triangle, Square, Saw };

// A phase-accumulating oscillator whose frequency may change every sample (sweeps, vibrato).
// Square and saw are band-limited (polyBLEP) so high notes do not alias into whistles.
class Oscillator {
public:
    explicit Oscillator(Waveform waveform, double startPhase = 0.0);

    float next(double frequencyHz);

private:
    Waveform waveform_;
    double phase_;
};

}  // namespace platform::sfx
