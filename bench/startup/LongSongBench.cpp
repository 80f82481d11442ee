// The program on a show of one long song, with fresh data, settings and cache folders: a
// song of 50,000 beats at 120 bpm (7 hours), which opens, and one of 999,000 beats at
// 1000 bpm (16.6 hours, inside a song's 24 hours but past the grid's limit of 200,000
// entries), which is refused. For the first: the launch to the main window's first
// frame, as the X server sees it (run under Xvfb), and the resident size 5 s after it;
// for the second, the launch to the line that refuses it. For both, how long the program
// takes to end once sent SIGTERM. The goals are absolute: a first frame within 3 s,
// under 400 MB, a refusal within 1 s, and the end within 2 s. The minimal Qt Quick
// window's launch, on the renderer the program chose, is there for comparison.
#include "BenchReport.h"
#include "ChosenRenderer.h"
#include "Processes.h"
#include "WindowWatch.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kGoalFirstFrameSeconds = 3.0;
constexpr double kGoalResidentMegabytes = 400.0;
constexpr double kGoalEndSeconds = 2.0;
constexpr double kGoalRefusalSeconds = 1.0;
constexpr auto kRefusalPatience = std::chrono::seconds(30);
constexpr auto kSettle = std::chrono::seconds(5);
constexpr auto kEndPatience = std::chrono::seconds(30);
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr int kMinimalRuns = 3;

using Environment = std::map<std::string, std::string>;
using Clock = bench::WindowWatch::Clock;

struct Song {
    std::string name;
    std::string beats;
    std::string bpm;
    bool refused = false;
};

struct Measured {
    double firstFrameSeconds = 0.0;
    double residentBytes = 0.0;
    // -1 when it did not end within the patience.
    double endSeconds = -1.0;
};

// A process that has ended but is not reaped yet is a zombie ('Z').
bool Ended(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
    const auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

// How long the program takes to end once sent SIGTERM; -1 when it does not end within
// the patience.
double EndSeconds(const bench::Started& started)
{
    const auto signalled = Clock::now();
    kill(started.Pid(), SIGTERM);
    while (Clock::now() - signalled < kEndPatience) {
        if (Ended(started.Pid()))
            return std::chrono::duration<double>(Clock::now() - signalled).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1.0;
}

bool Holds(const std::string& path, const std::string& text)
{
    std::ifstream file(path);
    const std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return content.find(text) != std::string::npos;
}

// A show the reader refuses: the launch to the program's line that refuses it, then the end.
struct Refused {
    double refusalSeconds = -1.0;
    double endSeconds = -1.0;
};

Refused MeasureRefusal(const std::string& showFolder)
{
    const bench::TemporaryFolder home;
    const std::string errors = home.Path() + "/stderr.txt";
    const auto start = Clock::now();
    const bench::Started started({TESSALY2_PROGRAM, "--show", showFolder}, bench::FreshFolders(home), errors);
    Refused run;
    while (Clock::now() - start < kRefusalPatience) {
        if (Holds(errors, "Start-up failed: ")) {
            run.refusalSeconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (run.refusalSeconds < 0)
        throw std::runtime_error("the program did not refuse the long song within " +
                                 std::to_string(kRefusalPatience.count()) + " s");
    run.endSeconds = EndSeconds(started);
    return run;
}

void ReportEnd(const std::string& name, double endSeconds)
{
    bench::Report(name + ": SIGTERM", endSeconds < 0 ? "no end" : bench::Figure(endSeconds, 2, "s"), "-", "-",
                  "<= 2 s", bench::Verdict(endSeconds >= 0 && endSeconds <= kGoalEndSeconds));
}

Measured Measure(const std::string& showFolder)
{
    const bench::TemporaryFolder home;
    bench::WindowWatch watch;
    const auto start = Clock::now();
    const bench::Started started({TESSALY2_PROGRAM, "--show", showFolder}, bench::FreshFolders(home));
    const auto frame = watch.FirstFrame("Tessaly - Long Song", std::chrono::seconds(60));
    if (!frame)
        throw std::runtime_error("no first frame of the long song's window within 60 s");
    Measured run;
    run.firstFrameSeconds = std::chrono::duration<double>(*frame - start).count();
    std::this_thread::sleep_for(kSettle);
    run.residentBytes = started.StatusBytes("VmRSS");
    run.endSeconds = EndSeconds(started);
    return run;
}

double MinimalLaunchSeconds(const Environment& renderer)
{
    std::vector<double> seconds;
    for (int i = 0; i < kMinimalRuns; ++i) {
        const bench::TemporaryFolder home;
        Environment environment = bench::FreshFolders(home);
        environment.insert(renderer.begin(), renderer.end());
        bench::WindowWatch watch;
        const auto start = Clock::now();
        const bench::Started started({MINIMAL_WINDOW_PROGRAM}, environment);
        const auto frame = watch.FirstFrame("Minimal Qt Quick Window", std::chrono::seconds(60));
        if (!frame)
            throw std::runtime_error("the minimal window showed no frame");
        seconds.push_back(std::chrono::duration<double>(*frame - start).count());
    }
    return bench::Median(seconds);
}

int Run()
{
    const bench::TemporaryFolder home;
    const Environment renderer =
        bench::RendererChosenBy(TESSALY2_PROGRAM, "Tessaly - Demo Show", bench::FreshFolders(home));
    const double minimal = MinimalLaunchSeconds(renderer);
    for (const Song& song :
         {Song{"999,000 beats", "999000", "1000", true}, Song{"50,000 beats", "50000", "120", false}}) {
        const bench::TemporaryFolder show;
        const bench::Finished written = bench::RunProgram({LONG_SONG_SHOW_PROGRAM, show.Path(), song.beats, song.bpm});
        if (written.status != 0)
            throw std::runtime_error("the show of " + song.name + " could not be written");
        const std::string name = "long song of " + song.name;
        if (song.refused) {
            const Refused run = MeasureRefusal(show.Path());
            bench::Report(name + ": refused", bench::Figure(run.refusalSeconds, 2, "s"), "-", "-", "<= 1 s",
                          bench::Verdict(run.refusalSeconds <= kGoalRefusalSeconds));
            ReportEnd(name, run.endSeconds);
            continue;
        }
        const Measured run = Measure(show.Path());
        bench::Report(name + ": first frame", bench::Figure(run.firstFrameSeconds, 2, "s"),
                      bench::Figure(minimal, 2, "s (minimal window)"), bench::Figure(run.firstFrameSeconds / minimal, 1),
                      "<= 3 s", bench::Verdict(run.firstFrameSeconds <= kGoalFirstFrameSeconds));
        bench::Report(name + ": memory", bench::Figure(run.residentBytes / kMegabyte, 0, "MB"), "-", "-", "< 400 MB",
                      bench::Verdict(run.residentBytes < kGoalResidentMegabytes * kMegabyte));
        ReportEnd(name, run.endSeconds);
    }
    return 0;
}

} // namespace

int main()
{
    return bench::Guarded("long_song", Run);
}
