/*
 * Picks a decoder by file extension and keeps the decoded samples in shared, read-only buffers.
 * Replacing a name swaps only the map's pointer, so whoever still holds the earlier buffer can go
 * on using it.
 */
#include "platform/sound/SoundLibrary.h"

#include "platform/sound/VorbisDecoder.h"
#include "platform/sound/WavDecoder.h"

namespace platform {

bool SoundLibrary::load(const std::string& name, const std::string& path) {
    std::string error;
    std::optional<SoundBuffer> buffer =
        path.ends_with(".ogg") ? decodeVorbisFile(path, error) : decodeWavFile(path, error);
    if (!buffer) {
        // A later success does not clear this, so only load()'s return value tells whether it
        // worked.
        lastError_ = "sound '" + name + "' from " + path + ": " + error;
        return false;
    }
    sounds_[name] = std::make_shared<const SoundBuffer>(std::move(*buffer));
    return true;
}

bool SoundLibrary::has(const std::string& name) const {
    return sounds_.count(name) != 0;
}

std::shared_ptr<const SoundBuffer> SoundLibrary::find(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : it->second;
}

}  // namespace platform
