#pragma once

#include <optional>
#include <string>

#include "platform/sound/SoundBuffer.h"

namespace platform {

// Reads a WAV file (any format SDL reads) and converts it to the mix format.
// Empty when the file is missing, broken or holds no audio; `error` says which.
std::optional<SoundBuffer> decodeWavFile(const std::string& path, std::string& error);

}  // namespace platform
