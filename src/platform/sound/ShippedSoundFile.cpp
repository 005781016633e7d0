/*
 * Returns the given name unchanged, whatever its extension.
 */
#include "platform/sound/ShippedSoundFile.h"

namespace platform {

std::string shippedSoundFile(const std::string& named) {
    return named;
}

}  // namespace platform
