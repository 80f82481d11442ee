// The CPU cost of rendering ten minutes of an eight-track song to a WAV file: "showtool
// play <show> 1 --render" (the show opened headless, the built-in synthesizer in lockstep,
// faster than real time) against the synthesizer's own command-line player rendering the
// song's Standard MIDI File with the same sound font and settings (44.1 kHz, gain 1.3, no
// reverb or chorus, 32 channels). Each figure is CPU seconds per second of the music
// rendered; the runs alternate in pairs, each side first in every other pair, and the
// ratio is the median of the pairs' ratios.
#include "BenchReport.h"
#include "Processes.h"
#include "TenMinuteShow.h"
#include "Wav.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kPairs = 5;
constexpr double kGoal = 1.1;
const char* const kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

struct Side {
    std::vector<std::string> command;
    std::string wav;
    const char* what;
};

// CPU seconds per second of music.
double CpuPerSecond(const Side& side)
{
    const bench::Finished finished = bench::RunProgram(side.command, {{"TESSALY_SOUNDFONT", kSoundFont}});
    if (finished.status != 0)
        throw std::runtime_error(std::string(side.what) + " exited with status " + std::to_string(finished.status));
    const double musicSeconds = static_cast<double>(bench::ReadWav(side.wav).size() / 2) / bench::kRate;
    if (musicSeconds < 590.0)
        throw std::runtime_error(std::string(side.what) + " rendered only " + bench::Figure(musicSeconds, 1) + " s");
    return finished.cpuSeconds / musicSeconds;
}

int Run()
{
    const bench::TemporaryFolder folder;
    const std::string midiFile = bench::WriteTenMinuteShow(folder.Path());
    const Side ours{{SHOWTOOL_PROGRAM, "play", folder.Path(), "1", "--render", folder.Path() + "/ours.wav", "--tail", "0"},
                    folder.Path() + "/ours.wav",
                    "showtool play"};
    const Side reference{{"fluidsynth", "-ni", "-q", "-F", folder.Path() + "/reference.wav", "-T", "wav", "-r", "44100",
                          "-g", "1.3", "-R", "0", "-C", "0", "-o", "synth.midi-channels=32", kSoundFont, midiFile},
                         folder.Path() + "/reference.wav",
                         "fluidsynth"};
    const bench::InTurns cpu =
        bench::MeasureInTurns(kPairs, [&] { return CpuPerSecond(ours); }, [&] { return CpuPerSecond(reference); });
    bench::Report("render", bench::Figure(bench::Median(cpu.ours), 4, "CPU s per s of music"),
                  bench::Figure(bench::Median(cpu.reference), 4, "CPU s per s (fluidsynth -F)"),
                  bench::Figure(cpu.Ratio(), 2) + cpu.Spread(), "<= 1.1", bench::Verdict(cpu.Ratio() <= kGoal));
    return 0;
}

} // namespace

int main()
{
    return bench::Guarded("render", Run);
}
