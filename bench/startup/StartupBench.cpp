// Launch to the first frame of the main window: the program on the bundled demo show with
// fresh data, settings and cache folders, against a minimal Qt Quick window built in this
// tree, taking turns, 9 pairs. A launch ends at the window's first frame, as the X server
// sees it (run under Xvfb): the first change of its pixels that leaves more than the one
// colour of a freshly mapped window. The ratio of the median times, at most 2.0, is the goal.
// Where OpenGL is a software rasterizer, as under Xvfb, the program draws with the scene
// graph's software renderer; a second row, for information, times it made to keep OpenGL.
#include "BenchReport.h"
#include "Processes.h"
#include "WindowWatch.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kPairs = 9;
constexpr double kGoal = 2.0;

struct Program {
    std::string command;
    std::string title;
    std::map<std::string, std::string> environment = {};
};

double LaunchSeconds(const Program& program)
{
    const bench::TemporaryFolder home;
    std::map<std::string, std::string> environment{{"XDG_DATA_HOME", home.Path() + "/data"},
                                                   {"XDG_CONFIG_HOME", home.Path() + "/config"},
                                                   {"XDG_CACHE_HOME", home.Path() + "/cache"},
                                                   {"QT_QPA_PLATFORM", "xcb"}};
    environment.insert(program.environment.begin(), program.environment.end());
    bench::WindowWatch watch;
    const auto start = bench::WindowWatch::Clock::now();
    const bench::Started started({program.command}, environment);
    const auto frame = watch.FirstFrame(program.title, std::chrono::seconds(60));
    if (!frame)
        throw std::runtime_error(program.command + " showed no window titled \"" + program.title + "\"");
    return std::chrono::duration<double>(*frame - start).count();
}

int Run()
{
    const Program ours{TESSALY2_PROGRAM, "Tessaly - Demo Show"};
    const Program oursOnOpenGl{TESSALY2_PROGRAM, "Tessaly - Demo Show", {{"QSG_RHI_BACKEND", "opengl"}}};
    const Program minimal{MINIMAL_WINDOW_PROGRAM, "Minimal Qt Quick Window"};
    std::vector<double> oursSeconds;
    std::vector<double> oursOnOpenGlSeconds;
    std::vector<double> minimalSeconds;
    // A first round warms the file caches.
    LaunchSeconds(ours);
    LaunchSeconds(oursOnOpenGl);
    LaunchSeconds(minimal);
    for (int pair = 0; pair < kPairs; ++pair) {
        oursSeconds.push_back(LaunchSeconds(ours));
        minimalSeconds.push_back(LaunchSeconds(minimal));
        oursOnOpenGlSeconds.push_back(LaunchSeconds(oursOnOpenGl));
    }
    const double oursMedian = bench::Median(oursSeconds);
    const double minimalMedian = bench::Median(minimalSeconds);
    const double ratio = oursMedian / minimalMedian;
    bench::Report("startup", bench::Figure(oursMedian, 2, "s"), bench::Figure(minimalMedian, 2, "s (minimal window)"),
                  bench::Figure(ratio, 2), "<= 2.0", bench::Verdict(ratio <= kGoal));
    const double openGlMedian = bench::Median(oursOnOpenGlSeconds);
    bench::Report("startup on OpenGL", bench::Figure(openGlMedian, 2, "s"),
                  bench::Figure(minimalMedian, 2, "s (minimal window)"), bench::Figure(openGlMedian / minimalMedian, 2),
                  "-", "info");
    return 0;
}

} // namespace

int main()
{
    return bench::Guarded("startup", Run);
}
