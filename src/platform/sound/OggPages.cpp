/*
 * Walks a byte span page by page and accepts it only if the pages tile it exactly. Each step
 * checks the page marker, works out the page's length from its segment table, compares checksums
 * and notes the end flag, and the first failure ends the walk with a message. Lengths are checked
 * before the bytes they cover are read.
 */
#include "platform/sound/OggPages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t kHeaderBytes = 27;
constexpr std::size_t kChecksumAt = 22;
constexpr std::size_t kSegmentCountAt = 26;
constexpr unsigned char kLastPageFlag = 0x04;

// Ogg's CRC-32: polynomial 0x04c11db7, most significant bit first, no reflection or final xor.
std::uint32_t pageChecksum(std::span<const unsigned char> page) {
    // Built once, on the first call. Entry i is the remainder for the single byte i, so the loop
    // below takes a byte per step instead of a bit.
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            entries[i] = r;
        }
        return entries;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // The checksum's own four bytes count as zero.
        const unsigned char byte = i >= kChecksumAt && i < kChecksumAt + 4 ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xffu];
    }
    return crc;
}

// The lowest byte comes first, so it is read from the last one down: 78 56 34 12 gives 0x12345678.
// The caller must pass at least a full header.
std::uint32_t storedChecksum(std::span<const unsigned char> page) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | page[kChecksumAt + i];
    return value;
}

}  // namespace

bool isWholeOggStream(std::span<const unsigned char> bytes, std::string& error) {
    std::size_t at = 0;
    bool ended = false;
    while (at < bytes.size()) {
        const std::string where = " at byte " + std::to_string(at);
        if (ended) {
            error = "more data after the stream's last page" + where;
            return false;
        }
        const std::span<const unsigned char> rest = bytes.subspan(at);
        // Compares only as many bytes as are left, so a file cut off after "Og" is reported as
        // truncated, not as damaged.
        if (std::memcmp(rest.data(), "OggS", std::min<std::size_t>(rest.size(), 4)) != 0) {
            error = at == 0 ? "not an Ogg file" : "damaged: no page starts" + where;
            return false;
        }
        // A page's first bytes and no more.
        if (rest.size() < kHeaderBytes) {
            error = "truncated: the page" + where + " runs past the end of the file";
            return false;
        }
        const std::size_t segments = rest[kSegmentCountAt];
        std::size_t length = kHeaderBytes + segments;
        // Each table entry is the size of one segment: two entries of 255 and 10 make a page of 27
        // + 2 + 265 = 294 bytes. If the table itself is cut off it is not read, and the length so
        // far already fails the next check.
        if (rest.size() >= length) {
            for (std::size_t i = 0; i < segments; ++i) length += rest[kHeaderBytes + i];
        }
        if (rest.size() < length) {
            error = "truncated: the page" + where + " runs past the end of the file";
            return false;
        }
        const std::span<const unsigned char> page = rest.first(length);
        if (pageChecksum(page) != storedChecksum(page)) {
            error = "damaged: the page" + where + " fails its checksum";
            return false;
        }
        ended = (page[5] & kLastPageFlag) != 0;
        at += length;
    }
    if (!ended) {
        error =
            bytes.empty() ? "not an Ogg file" : "truncated: the stream ends before its last page";
        return false;
    }
    return true;
}

}  // namespace platform
