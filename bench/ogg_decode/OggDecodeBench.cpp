// Five minutes of music-like stereo sound at 44.1 kHz, encoded by oggenc, decoded into a
// raw 16-bit PCM file by our whole program (the audio engine's decoder) and by
// "oggdec -Q -R", taking turns, 21 runs each; the median of the runs' ratios, at most 1.05,
// is the goal. The two PCM files must be equal byte for byte, or the benchmark fails.
#include "BenchReport.h"
#include "Processes.h"
#include "Wav.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

constexpr uint32_t kSeconds = 300;
constexpr int kRuns = 21;
constexpr double kGoal = 1.05;

int Run()
{
    const bench::TemporaryFolder folder;
    const std::string wav = folder.Path() + "/music.wav";
    const std::string ogg = folder.Path() + "/music.ogg";
    const std::string ours = folder.Path() + "/ours.raw";
    const std::string reference = folder.Path() + "/oggdec.raw";
    bench::WriteWav(wav, bench::MusicLike(kSeconds));
    if (bench::RunProgram({"oggenc", "-Q", "-o", ogg, wav}).status != 0)
        throw std::runtime_error("oggenc failed");

    const bench::Medians medians = bench::TimeInTurns({OGG_DECODE_RAW, ogg, ours},
                                                      {"oggdec", "-Q", "-R", "-o", reference, ogg}, kRuns, "a decoder");
    const bool same = bench::SameBytes(ours, reference);
    if (!same)
        std::fprintf(stderr, "ogg_decode: our PCM differs from oggdec's\n");
    const double ratio = medians.ratio;
    bench::Report("ogg_decode", bench::Figure(medians.ours, 3, "s"), bench::Figure(medians.reference, 3, "s (oggdec)"),
                  bench::Figure(ratio, 3), "<= 1.05, same PCM", bench::Verdict(same && ratio <= kGoal));
    return same ? 0 : 1;
}

} // namespace

int main()
{
    return bench::Guarded("ogg_decode", Run);
}
