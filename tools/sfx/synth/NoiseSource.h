#pragma once

#include <cstdint>

namespace platform::sfx {

// White noise from a fixed seed (xorshift32), so every build synthesises the same sounds.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed);

    // Uniform in [0, 1).
    double uniform();
    // Uniform in [-1, 1).
    float next() { return static_cast<float>(2.0 * uniform() - 1.0); }

private:
    std::uint32_t state_;
};

}  // namespace platform::sfx
