#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/sound/SoundBuffer.h"

namespace platform {

// The game's sounds by name, decoded once up front: Ogg Vorbis files (named .ogg) and WAV.
class SoundLibrary {
public:
    // Decodes the file at `path` under `name`, replacing an earlier sound of that name.
    // On failure returns false, keeps what was there and leaves the reason in lastError().
    bool load(const std::string& name, const std::string& path);
    bool has(const std::string& name) const;
    // Null for an unknown name.
    std::shared_ptr<const SoundBuffer> find(const std::string& name) const;
    const std::string& lastError() const { return lastError_; }

private:
    std::unordered_map<std::string, std::shared_ptr<const SoundBuffer>> sounds_;
    std::string lastError_;
};

}  // namespace platform
