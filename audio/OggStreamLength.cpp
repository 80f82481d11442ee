/*
 * Walks Ogg pages held in memory without a decoder: CountOggPackets goes forward from page to
 * page, DeclaredPcmFrames searches backward for the page that ends the data. Both make sure that a
 * header and its segment table fit before reading them, so data cut short is not read past its
 * end.
 */
#include "OggStreamLength.h"

#include <cstring>

namespace vell_audio {
namespace {

constexpr int64_t kHeaderBytes = 27;
// A header, the largest segment table and 255 segments of 255 bytes.
constexpr int64_t kLargestPage = kHeaderBytes + 255 + 255 * 255;

// Whether a page header at offset describes a page that ends exactly at size.
bool IsLastPage(const uint8_t* data, int64_t size, int64_t offset)
{
    if (std::memcmp(data + offset, "OggS", 4) != 0 || data[offset + 4] != 0)
        return false;
    const int64_t segments = data[offset + 26];
    if (offset + kHeaderBytes + segments > size)
        return false;
    // The page size is the header, the segment table and the sum of its values: values 255 and 10
    // give 27 + 2 + 265 = 294 bytes.
    int64_t pageSize = kHeaderBytes + segments;
    for (int64_t i = 0; i < segments; ++i)
        pageSize += data[offset + kHeaderBytes + i];
    return offset + pageSize == size;
}

} // namespace

int64_t CountOggPackets(const uint8_t* data, int64_t size)
{
    int64_t packets = 0;
    int64_t offset = 0;
    while (offset + kHeaderBytes <= size) {
        if (std::memcmp(data + offset, "OggS", 4) != 0) {
            const void* next = memmem(data + offset + 1, static_cast<size_t>(size - offset - 1), "OggS", 4);
            if (next == nullptr)
                break;
            offset = static_cast<const uint8_t*>(next) - data;
            continue;
        }
        const int64_t segments = data[offset + 26];
        if (offset + kHeaderBytes + segments > size)
            break;
        int64_t body = 0;
        // Values 255, 255, 10 are one packet of 520 bytes. A packet still open at the page's end
        // is counted in the page where it ends.
        for (int64_t i = 0; i < segments; ++i) {
            const uint8_t lacing = data[offset + kHeaderBytes + i];
            body += lacing;
            // A lacing value below 255 ends a packet.
            if (lacing < 255)
                ++packets;
        }
        offset += kHeaderBytes + segments + body;
    }
    return packets;
}

int64_t DeclaredPcmFrames(const uint8_t* data, int64_t size)
{
    const int64_t earliest = size > kLargestPage ? size - kLargestPage : 0;
    for (int64_t offset = size - kHeaderBytes; offset >= earliest; --offset) {
        if (!IsLastPage(data, size, offset))
            continue;
        uint64_t granule = 0;
        for (int i = 7; i >= 0; --i)
            granule = granule << 8 | data[offset + 6 + i];
        const auto frames = static_cast<int64_t>(granule);
        // A granule position of -1, which Ogg uses for a page where no packet ends, also gives 0.
        return frames > 0 ? frames : 0;
    }
    return 0;
}

} // namespace vell_audio
