// The CPU cost of rendering: "showtool play <demo show> 2 --render" (the built-in
// synthesizer and the audio engine, in lockstep, faster than real time), in CPU seconds
// per second of the music rendered; the median of 5 runs. A figure to watch; it has no
// reference and no goal.
#include "BenchReport.h"
#include "Processes.h"
#include "Wav.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;

int Run()
{
    const bench::TemporaryFolder folder;
    const std::string wav = folder.Path() + "/song2.wav";
    std::vector<double> cpuPerSecond;
    for (int run = 0; run < kRuns; ++run) {
        const bench::Finished finished = bench::RunProgram({SHOWTOOL_PROGRAM, "play", DEMO_SHOW_FOLDER, "2", "--render", wav});
        if (finished.status != 0)
            throw std::runtime_error("showtool play failed");
        const double musicSeconds = static_cast<double>(bench::ReadWav(wav).size() / 2) / bench::kRate;
        cpuPerSecond.push_back(finished.cpuSeconds / musicSeconds);
    }
    bench::Report("render", bench::Figure(bench::Median(cpuPerSecond), 3, "CPU s per s of music"), "-", "-", "-",
                  "info");
    return 0;
}

} // namespace

int main()
{
    return bench::Guarded("render", Run);
}
