#pragma once

#include <cstdint>

struct vorbis_info;

namespace vell_audio {

// The bytes to reserve for the PCM of an Ogg Vorbis stream of dataBytes bytes,
// from the bitrate its header declares: the next multiple of 4096 above the
// estimate. 0 (no reservation) when no positive bitrate is declared or the
// estimate is above 4 GiB; decoding grows its buffer as needed anyway.
int64_t EstimatePcmBytes(int64_t dataBytes, const vorbis_info& info);

// The most frames that many Vorbis packets can decode to, at most
// UINT32_MAX (the widest frame count a decoder keeps): a packet yields at most half a
// long block.
int64_t MostPcmFrames(int64_t packets, int longBlockFrames);

} // namespace vell_audio
