#include "platform/sound/ShippedSoundFile.h"

namespace platform {

// A WAV file's download is ten times its Ogg Vorbis encoding's.
std::string shippedSoundFile(const std::string& named) {
    const std::string wav = ".wav";
    if (!named.ends_with(wav)) return named;
    return named.substr(0, named.size() - wav.size()) + ".ogg";
}

}  // namespace platform
