// At rest: the frames drawn and the CPU time used in 10 s by the program with the demo
// show open (fresh data folders, nothing playing), against the minimal Qt Quick window on
// the renderer the program chose, each measured from 5 s after its first frame. Frames are
// counted from Qt's own log of the scene graph's render loop, one line a frame, the same
// for both. The goals are absolute: at most 1 frame a second and 2 % of one core.
// The program plays into a private PulseAudio server's null sink through ALSA's "pulse"
// device, so that the sound server's client thread counts as it does on a desktop; the
// sound output's consumer thread, which renders the synthesizer, is to wake at most 40
// times a second (its voluntary and involuntary context switches).
// Memory: the resident size at the end of those 10 s, and the same less the page-locked
// memory, which is the sound font's samples (the synthesizer locks them so that playing
// never waits for a page); at most twice the minimal window's. For information, the
// program's resident size when it finds no sound font at all.
#include "BenchReport.h"
#include "PulseNullSink.h"
#include "ChosenRenderer.h"
#include "Processes.h"
#include "WindowWatch.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <dirent.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr auto kSettle = std::chrono::seconds(5);
constexpr auto kMeasure = std::chrono::seconds(10);
constexpr double kMeasureSeconds = 10.0;
constexpr double kGoalFramesPerSecond = 1.0;
constexpr double kGoalCpuPercent = 2.0;
constexpr double kGoalWakeUpsPerSecond = 40.0;
// The sound output's consumer thread.
constexpr const char* kRenderThread = "pcm_consumer";
constexpr double kGoalMemoryRatio = 2.0;
constexpr double kMegabyte = 1024.0 * 1024.0;

using Environment = std::map<std::string, std::string>;

struct Rest {
    double framesPerSecond = 0.0;
    double cpuPercent = 0.0;
    double renderWakeUpsPerSecond = 0.0;
    double residentBytes = 0.0;
    double lockedBytes = 0.0;
};

int FramesLogged(const std::string& log)
{
    std::ifstream in(log);
    int frames = 0;
    // "frame rendered in" from the threaded loop, "Frame rendered with" from the basic one.
    for (std::string line; std::getline(in, line);)
        frames += line.find("rame rendered") != std::string::npos ? 1 : 0;
    return frames;
}

std::string FirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The context switches so far of the process's thread named name; -1 without one.
long ContextSwitches(int pid, const std::string& name)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = ::opendir(tasks.c_str());
    if (folder == nullptr)
        return -1;
    long switches = -1;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string task = tasks + "/" + entry->d_name;
        if (entry->d_name[0] == '.' || FirstLine(task + "/comm") != name)
            continue;
        std::ifstream status(task + "/status");
        switches = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.find("ctxt_switches:") != std::string::npos)
                switches += std::stol(line.substr(line.find(':') + 1));
        }
    }
    ::closedir(folder);
    return switches;
}

Rest AtRest(const std::string& command, const std::string& title, const Environment& extra = {})
{
    const bench::TemporaryFolder home;
    const std::string log = home.Path() + "/stderr.log";
    Environment environment = bench::FreshFolders(home);
    environment["QT_LOGGING_RULES"] = "qt.scenegraph.time.renderloop=true";
    environment.insert(extra.begin(), extra.end());
    bench::WindowWatch watch;
    const bench::Started started({command}, environment, log);
    if (!watch.FirstFrame(title, std::chrono::seconds(60)))
        throw std::runtime_error(command + " showed no window titled \"" + title + "\"");
    std::this_thread::sleep_for(kSettle);
    const int framesBefore = FramesLogged(log);
    const double cpuBefore = started.CpuSeconds();
    const long switchesBefore = ContextSwitches(started.Pid(), kRenderThread);
    std::this_thread::sleep_for(kMeasure);
    const int framesAfter = FramesLogged(log);
    const double cpuAfter = started.CpuSeconds();
    const long switchesAfter = ContextSwitches(started.Pid(), kRenderThread);
    Rest rest{(framesAfter - framesBefore) / kMeasureSeconds, 100.0 * (cpuAfter - cpuBefore) / kMeasureSeconds, -1.0,
              started.StatusBytes("VmRSS"), started.StatusBytes("VmLck")};
    if (switchesBefore >= 0 && switchesAfter >= 0)
        rest.renderWakeUpsPerSecond = (switchesAfter - switchesBefore) / kMeasureSeconds;
    return rest;
}

std::string Ratio(double ours, double reference)
{
    return reference > 0.0 ? bench::Figure(ours / reference, 2) : "-";
}

int Run()
{
    const std::string title = "Tessaly - Demo Show";
    const bench::TemporaryFolder home;
    const Environment sameRenderer = bench::RendererChosenBy(TESSALY2_PROGRAM, title, bench::FreshFolders(home));
    const pcm_test::PulseNullSink server;
    const Rest ours =
        AtRest(TESSALY2_PROGRAM, title, {{"PULSE_SERVER", server.Server()}, {"TESSALY_AUDIO_DEVICE", "pulse"}});
    if (ours.renderWakeUpsPerSecond < 0)
        throw std::runtime_error(std::string("the program has no thread named ") + kRenderThread);
    const Rest minimal = AtRest(MINIMAL_WINDOW_PROGRAM, "Minimal Qt Quick Window", sameRenderer);
    // The same program finding no sound font: neither its samples nor the synthesizer's
    // tables of its presets, zones and samples (parsed from the font, not page-locked).
    const Rest withoutFont = AtRest(TESSALY2_PROGRAM, title,
                                    {{"PULSE_SERVER", server.Server()},
                                     {"TESSALY_AUDIO_DEVICE", "pulse"},
                                     {"TESSALY_SOUNDFONT", home.Path() + "/no-sound-font.sf2"}});
    bench::Report("idle frames", bench::Figure(ours.framesPerSecond, 1, "/s"),
                  bench::Figure(minimal.framesPerSecond, 1, "/s (minimal window)"),
                  Ratio(ours.framesPerSecond, minimal.framesPerSecond), "<= 1 /s",
                  bench::Verdict(ours.framesPerSecond <= kGoalFramesPerSecond));
    bench::Report("idle CPU", bench::Figure(ours.cpuPercent, 1, "% of a core"),
                  bench::Figure(minimal.cpuPercent, 1, "% (minimal window)"), Ratio(ours.cpuPercent, minimal.cpuPercent),
                  "<= 2 % of a core", bench::Verdict(ours.cpuPercent <= kGoalCpuPercent));
    bench::Report("idle render thread", bench::Figure(ours.renderWakeUpsPerSecond, 0, "wake-ups/s"), "-", "-",
                  "<= 40 /s", bench::Verdict(ours.renderWakeUpsPerSecond <= kGoalWakeUpsPerSecond));
    const std::string minimalMemory = bench::Figure(minimal.residentBytes / kMegabyte, 0, "MB (minimal window)");
    bench::Report("memory", bench::Figure(ours.residentBytes / kMegabyte, 0, "MB"), minimalMemory,
                  Ratio(ours.residentBytes, minimal.residentBytes), "-", "info");
    const double unlocked = ours.residentBytes - ours.lockedBytes;
    bench::Report("memory less the font",
                  bench::Figure(unlocked / kMegabyte, 0, "MB (") + bench::Figure(ours.lockedBytes / kMegabyte, 0) +
                      " MB locked)",
                  minimalMemory, Ratio(unlocked, minimal.residentBytes), "<= 2.0",
                  bench::Verdict(unlocked <= kGoalMemoryRatio * minimal.residentBytes));
    bench::Report("memory without a sound font", bench::Figure(withoutFont.residentBytes / kMegabyte, 0, "MB"),
                  minimalMemory, Ratio(withoutFont.residentBytes, minimal.residentBytes), "-", "info");
    return 0;
}

} // namespace

int main()
{
    return bench::Guarded("idle", Run);
}
