#pragma once

#include <cstdint>

namespace vell_audio {

// Applies one result of ov_read to the bytes decoded so far: false at the end
// of the stream, true to read on. A byte count is added to written; a hole in
// the data is warned about on the console; a bad link, an invalid handle and
// every other failure throw OggVorbisDecodeError.
bool ApplyVorbisReadResult(long result, uint64_t& written);

} // namespace vell_audio
