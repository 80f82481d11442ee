// Thirty seconds of music-like stereo sound at 44.1 kHz in a WAV file, stretched to tempo
// 1.25 and two half steps up into a WAV file by our whole program (the audio engine's DSP
// path) and by the rubberband tool with the same engine options (real-time, the finer
// engine, channels together, no threads), taking turns, 7 runs each; the median of the
// runs' ratios, at most 1.2, is the goal. The two outputs must have the same length.
#include "BenchReport.h"
#include "Processes.h"
#include "Wav.h"

#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kSeconds = 30;
constexpr int kRuns = 7;
constexpr double kGoal = 1.2;
const std::string kTempo = "1.25";
const std::string kHalfSteps = "2";

int Run()
{
    const bench::TemporaryFolder folder;
    const std::string wav = folder.Path() + "/music.wav";
    const std::string ours = folder.Path() + "/ours.wav";
    const std::string reference = folder.Path() + "/rubberband.wav";
    bench::WriteWav(wav, bench::MusicLike(kSeconds));

    const bench::Medians medians =
        bench::TimeInTurns({STRETCH_WAV, wav, ours, kTempo, kHalfSteps},
                           {"rubberband", "-R", "-3", "--centre-focus", "--no-threads", "-T" + kTempo, "-p" + kHalfSteps,
                            "-q", wav, reference},
                           kRuns, "a stretcher");
    const size_t oursFrames = bench::ReadWav(ours).size() / 2;
    const size_t referenceFrames = bench::ReadWav(reference).size() / 2;
    const bool sameLength = oursFrames == referenceFrames;
    if (!sameLength)
        std::fprintf(stderr, "stretch: %zu frames from us, %zu from rubberband\n", oursFrames, referenceFrames);
    const double ratio = medians.ratio;
    bench::Report("stretch", bench::Figure(medians.ours, 3, "s"), bench::Figure(medians.reference, 3, "s (rubberband)"),
                  bench::Figure(ratio, 3), "<= 1.2, same length", bench::Verdict(sameLength && ratio <= kGoal));
    return sameLength ? 0 : 1;
}

} // namespace

int main()
{
    return bench::Guarded("stretch", Run);
}
