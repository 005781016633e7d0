#pragma once

#include <string>

namespace platform {

// The file this build loads for a sound that content names by its WAV file. The desktop loads
// the WAV; the page loads the Ogg Vorbis file of the same name, which the host build encoded
// and the page packs in place of the WAV (cmake/WebPage.cmake).
std::string shippedSoundFile(const std::string& named);

}  // namespace platform
