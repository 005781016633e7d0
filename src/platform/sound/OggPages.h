#pragma once

#include <span>
#include <string>

namespace platform {

// Whether `bytes` are one whole Ogg stream: pages back to back from the first byte, each
// complete and matching its checksum, the last one marked as the stream's end. The Vorbis
// decoder trusts its input, so a file cut short or damaged in transit is refused here first.
// On false, `error` says what is wrong and where.
bool isWholeOggStream(std::span<const unsigned char> bytes, std::string& error);

}  // namespace platform
