#include "platform/sound/ShippedSoundFile.h"

namespace platform {

// The WAV files are eight times the download of their Ogg Vorbis encodings.
std::string shippedSoundFile(const std::string& named) {
    const std::string wav = ".wav";
    if (!named.ends_with(wav)) return named;
    return named.substr(0, named.size() - wav.size()) + ".ogg";
}

}  // namespace platform
