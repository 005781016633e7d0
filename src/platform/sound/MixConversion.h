#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/sound/SoundBuffer.h"

namespace platform {

// Decoded samples in any format SDL converts (`source` says which), converted in one pass to
// the mix format. Empty when SDL cannot convert them or they hold no frame; `error` says which.
std::optional<SoundBuffer> convertToMixFormat(const SDL_AudioSpec& source, const Uint8* data,
                                              Uint32 length, std::string& error);

}  // namespace platform
