// At rest: the frames drawn and the CPU time used in 10 s by the program with the demo
// show open (fresh data folders, nothing playing), against the minimal Qt Quick window,
// each measured from 5 s after its first frame. Frames are counted from Qt's own log of
// the scene graph's render loop, one line a frame, the same for both. The goals are
// absolute: at most 1 frame a second and 2 % of one core.
#include "BenchReport.h"
#include "Processes.h"
#include "WindowWatch.h"

#include <chrono>
#include <cstdio>
#include <map>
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

struct Rest {
    double framesPerSecond = 0.0;
    double cpuPercent = 0.0;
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

Rest AtRest(const std::string& command, const std::string& title)
{
    const bench::TemporaryFolder home;
    const std::string log = home.Path() + "/stderr.log";
    const std::map<std::string, std::string> environment{
        {"XDG_DATA_HOME", home.Path() + "/data"},       {"XDG_CONFIG_HOME", home.Path() + "/config"},
        {"XDG_CACHE_HOME", home.Path() + "/cache"},     {"QT_QPA_PLATFORM", "xcb"},
        {"QT_LOGGING_RULES", "qt.scenegraph.time.renderloop=true"}};
    bench::WindowWatch watch;
    const bench::Started started({command}, environment, log);
    if (!watch.FirstFrame(title, std::chrono::seconds(60)))
        throw std::runtime_error(command + " showed no window titled \"" + title + "\"");
    std::this_thread::sleep_for(kSettle);
    const int framesBefore = FramesLogged(log);
    const double cpuBefore = started.CpuSeconds();
    std::this_thread::sleep_for(kMeasure);
    const int framesAfter = FramesLogged(log);
    const double cpuAfter = started.CpuSeconds();
    return {(framesAfter - framesBefore) / kMeasureSeconds, 100.0 * (cpuAfter - cpuBefore) / kMeasureSeconds};
}

std::string Ratio(double ours, double reference)
{
    return reference > 0.0 ? bench::Figure(ours / reference, 2) : "-";
}

int Run()
{
    const Rest ours = AtRest(TESSALY2_PROGRAM, "Tessaly - Demo Show");
    const Rest minimal = AtRest(MINIMAL_WINDOW_PROGRAM, "Minimal Qt Quick Window");
    bench::Report("idle frames", bench::Figure(ours.framesPerSecond, 1, "/s"),
                  bench::Figure(minimal.framesPerSecond, 1, "/s (minimal window)"),
                  Ratio(ours.framesPerSecond, minimal.framesPerSecond), "<= 1 /s",
                  bench::Verdict(ours.framesPerSecond <= kGoalFramesPerSecond));
    bench::Report("idle CPU", bench::Figure(ours.cpuPercent, 1, "% of a core"),
                  bench::Figure(minimal.cpuPercent, 1, "% (minimal window)"), Ratio(ours.cpuPercent, minimal.cpuPercent),
                  "<= 2 % of a core", bench::Verdict(ours.cpuPercent <= kGoalCpuPercent));
    return 0;
}

} // namespace

int main()
{
    return bench::Guarded("idle", Run);
}
