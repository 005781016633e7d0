#pragma once

namespace platform::sfx {

// Two-pole state-variable filter (topology-preserving form), stable while its cutoff sweeps
// every sample: the low, band and high outputs of one input sample.
class StateVariableFilter {
public:
    struct Output {
        float low;
        float band;
        float high;
    };

    // `resonance` is the filter's Q: 0.707 is flat, higher values ring at the cutoff.
    Output process(float input, double cutoffHz, double resonance);

private:
    void tune(double cutoffHz, double resonance);

    double cutoffHz_ = -1.0;
    double resonance_ = -1.0;
    double k_ = 0.0;
    double a1_ = 0.0;
    double a2_ = 0.0;
    double a3_ = 0.0;
    double state1_ = 0.0;
    double state2_ = 0.0;
};

}  // namespace platform::sfx
