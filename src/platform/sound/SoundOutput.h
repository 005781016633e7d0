#pragma once

namespace platform {

// Where the mix goes.
enum class SoundOutput {
    Device,    // the sound card, fed by SDL's audio thread
    Silent,    // wanted a device but none could be opened
    Headless,  // asked for no device at all (tests, drivers)
};

}  // namespace platform
