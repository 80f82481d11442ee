// A song's or a sound effect's Ogg Vorbis audio, decoded whole as the engine decodes it.
#include "vell_audio/OggVorbisDecodeError.h"
#include "vell_audio/OggVorbisDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        vell_audio::OggVorbisDecoder decoder(data, static_cast<int64_t>(size));
        const std::vector<uint8_t> pcm = decoder.Decode();
        // The frame count the player relies on must describe the bytes decoded.
        if (pcm.size() != static_cast<size_t>(decoder.SampleCount()) * 2u * decoder.ChannelCount())
            std::abort();
    } catch (const vell_audio::OggVorbisDecodeError&) {
    }
    return 0;
}
