#pragma once

#include <cstdint>

namespace vell_audio {

// The frames that an Ogg stream held in memory declares at its end: the
// granule position of its last page, which for a Vorbis file is the frame
// count. 0 when the data does not end with a whole page that carries one.
int64_t DeclaredPcmFrames(const uint8_t* data, int64_t size);

} // namespace vell_audio
