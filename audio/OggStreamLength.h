#pragma once

#include <cstdint>

namespace vell_audio {

// The frames that an Ogg stream held in memory declares at its end: the
// granule position of its last page, which for a Vorbis file is the frame
// count. 0 when the data does not end with a whole page that carries one.
int64_t DeclaredPcmFrames(const uint8_t* data, int64_t size);

// The packets that end in the pages of an Ogg stream held in memory, page headers
// read as they come and bytes between pages skipped as a reader's resync skips them.
// Checksums are not checked, so a page a reader would refuse is counted too.
int64_t CountOggPackets(const uint8_t* data, int64_t size);

} // namespace vell_audio
