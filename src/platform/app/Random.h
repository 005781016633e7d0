#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The one source of random draws, so a seed reproduces a whole run.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    // A uniform fraction in [0, 1).
    double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
    void reseed(std::uint64_t seed) { engine_.seed(seed); }

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
