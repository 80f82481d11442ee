// The audio engine against the reference command-line tools, each measured in
// the same run and taking turns, so that a change of load on the machine
// meets both.
//
// ogg_decode_vs_oggdec: five minutes of music-like stereo 44.1 kHz sound,
// encoded by oggenc, decoded into memory by our decoder against oggdec writing
// raw PCM of the same file; best of 5 each; at most 1.1 is good.
//
// stretch_vs_rubberband_cli: thirty seconds of the same kind of sound
// stretched to tempo 1.25 and two half steps up by our DSP path (the DSP
// handler over the stretch kit, reads of 1024 frames, in memory) against the
// rubberband tool on the WAV file with the same engine; best of 3 each; at
// most 1.5 is good.

#include "DecodeBench.h"
#include "MusicLike.h"
#include "StretchBench.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main()
{
    std::string folder = (std::filesystem::temp_directory_path() / "audio_engine_XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("audio_engine: mkdtemp");
        return 1;
    }
    const bool decoded = audio_bench::RunDecodeBench(folder);
    const bool stretched = audio_bench::RunStretchBench(folder);
    std::filesystem::remove_all(folder);
    return decoded && stretched ? 0 : 1;
}
