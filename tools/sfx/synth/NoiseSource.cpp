#include "sfx/synth/NoiseSource.h"

namespace platform::sfx {

// xorshift never leaves the all-zero state, so a zero seed is replaced.
NoiseSource::NoiseSource(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}

double NoiseSource::uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 4294967296.0;
}

}  // namespace platform::sfx
