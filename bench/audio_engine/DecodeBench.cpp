/*
 * Times the decoder against oggdec on the same generated, freshly encoded music and prints the
 * ratio of their best times, so below 1 means the decoder here was faster. A wrong frame count or
 * a failed tool yields false and no ratio.
 */
#include "DecodeBench.h"

#include "MusicLike.h"

#include "vell_audio/CreateAudioSampleContent.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace audio_bench {
namespace {

constexpr uint32_t kSeconds = 300;
constexpr int kRuns = 5;

} // namespace

bool RunDecodeBench(const std::string& folder)
{
    const std::string wav = folder + "/music.wav";
    const std::string ogg = folder + "/music.ogg";
    const std::string raw = folder + "/music.raw";
    WriteWav(wav, MusicLike(kSeconds));
    if (!Run("oggenc -Q -o " + ogg + " " + wav))
        return false;
    uint32_t frames = 0;
    bool referenceRan = true;
    double ours = 1e30;
    double reference = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        ours = std::min(ours, Seconds([&] {
            const std::unique_ptr<vell_audio::AudioSampleContent> content(vell_audio::CreateAudioSampleContent(ogg));
            frames = content->GetSampleCount();
        }));
        // After one failure the && keeps the tool from being started again.
        reference =
            std::min(reference, Seconds([&] { referenceRan = referenceRan && Run("oggdec -Q -R -o " + raw + " " + ogg); }));
    }
    // 44100 * 300 = 13,230,000 stereo frames, so a decode that stops early cannot pass as a fast
    // one.
    if (frames != kRate * kSeconds) {
        std::fprintf(stderr, "audio_engine: decoded %u frames, expected %u\n", frames, kRate * kSeconds);
        return false;
    }
    if (!referenceRan)
        return false;
    std::printf("ogg_decode_vs_oggdec: %.3f\n", ours / reference);
    return true;
}

} // namespace audio_bench
