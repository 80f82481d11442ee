// Decodes an Ogg Vorbis file with the audio engine's decoder and writes its samples as
// raw 16-bit PCM, as "oggdec -R" does: our side of the ogg_decode benchmark.
//   ogg_decode_raw <in.ogg> <out.raw>
#include "vell_audio/AudioSampleContent.h"
#include "vell_audio/CreateAudioSampleContent.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ogg_decode_raw <in.ogg> <out.raw>\n");
        return 2;
    }
    try {
        const std::unique_ptr<vell_audio::AudioSampleContent> content(vell_audio::CreateAudioSampleContent(argv[1]));
        if (!content || content->GetBitsPerChannel() != 16) {
            std::fprintf(stderr, "ogg_decode_raw: %s gave no 16-bit sound\n", argv[1]);
            return 1;
        }
        std::ofstream out(argv[2], std::ios::binary);
        std::vector<char> block(static_cast<size_t>(65536) * content->GetBytesPerSample());
        for (int64_t frame = 0; frame < content->GetSampleCount();) {
            int64_t frames = 65536;
            const uint32_t bytes = content->Read(frame, &frames, block.data());
            if (frames <= 0)
                break;
            out.write(block.data(), bytes);
            frame += frames;
        }
        return out ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ogg_decode_raw: %s\n", error.what());
        return 1;
    }
}
