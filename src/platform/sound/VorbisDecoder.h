#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/sound/SoundBuffer.h"

namespace platform {

// Decodes an Ogg Vorbis file (one whole stream, at any rate and channel count SDL converts) to
// the mix format, every frame the stream holds and no more. Empty when the file is missing, cut
// short, damaged or holds no audio; `error` says which.
std::optional<SoundBuffer> decodeVorbis(std::span<const unsigned char> bytes, std::string& error);
std::optional<SoundBuffer> decodeVorbisFile(const std::string& path, std::string& error);

}  // namespace platform
