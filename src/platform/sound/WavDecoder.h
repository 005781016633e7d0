#pragma once

#include <optional>
#include <string>

#include "platform/sound/SoundBuffer.h"

namespace platform {

// Reads a WAV file (any format SDL reads) and converts it to the mix format.
// Empty when the file is missing, broken or holds no audio; `error` says which.
std::optional<SoundBuffer> decodeWavFile(const std::string& path, std::string& error);

// SDL chooses its sample converters the first time a conversion is set up, without a lock. The
// program calls this once before threads may convert at the same time (the content loader's,
// the audio device's opening).
void prepareSampleConversion();

}  // namespace platform
