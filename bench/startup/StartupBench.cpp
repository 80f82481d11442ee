// Launch to the first frame of the main window: the program on the bundled demo show with
// fresh data, settings and cache folders, against a minimal Qt Quick window built in this
// tree, in 9 pairs that take turns at going first. A launch ends at the window's first
// frame, as the X server sees it (run under Xvfb): the first change of its pixels that
// leaves more than the one colour of a freshly mapped window.
// The first row puts the minimal window on the renderer the program chose for this machine
// (under Xvfb, the scene graph's software renderer); its goal is a median of the pairs'
// ratios of at most 2.0. The second row, for information, puts both on OpenGL.
#include "BenchReport.h"
#include "ChosenRenderer.h"
#include "Processes.h"
#include "WindowWatch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kPairs = 9;
constexpr double kGoal = 2.0;

using Environment = std::map<std::string, std::string>;

struct Program {
    std::string command;
    std::string title;
    Environment environment = {};
};

double LaunchSeconds(const Program& program)
{
    const bench::TemporaryFolder home;
    Environment environment = bench::FreshFolders(home);
    environment.insert(program.environment.begin(), program.environment.end());
    bench::WindowWatch watch;
    const auto start = bench::WindowWatch::Clock::now();
    const bench::Started started({program.command}, environment);
    const auto frame = watch.FirstFrame(program.title, std::chrono::seconds(60));
    if (!frame)
        throw std::runtime_error(program.command + " showed no window titled \"" + program.title + "\"");
    return std::chrono::duration<double>(*frame - start).count();
}

// Our launch against the reference's, pair by pair, each side first in every other pair;
// the median of the pairs' ratios, as the machine's speed moves both sides of a pair alike.
void Compare(const std::string& name, const Program& ours, const Program& reference, const std::string& goal)
{
    const bench::InTurns seconds =
        bench::MeasureInTurns(kPairs, [&] { return LaunchSeconds(ours); }, [&] { return LaunchSeconds(reference); });
    bench::Report(name, bench::Figure(bench::Median(seconds.ours), 2, "s"),
                  bench::Figure(bench::Median(seconds.reference), 2, "s (minimal window)"),
                  bench::Figure(seconds.Ratio(), 2) + seconds.Spread(), goal,
                  goal == "-" ? "info" : bench::Verdict(seconds.Ratio() <= kGoal));
}

int Run()
{
    const std::string title = "Tessaly - Demo Show";
    const std::string minimalTitle = "Minimal Qt Quick Window";
    const bench::TemporaryFolder home;
    const Environment sameRenderer = bench::RendererChosenBy(TESSALY2_PROGRAM, title, bench::FreshFolders(home));
    Compare("startup", {TESSALY2_PROGRAM, title}, {MINIMAL_WINDOW_PROGRAM, minimalTitle, sameRenderer}, "<= 2.0");
    const Environment openGl{{"QSG_RHI_BACKEND", "opengl"}};
    Compare("startup on OpenGL", {TESSALY2_PROGRAM, title, openGl}, {MINIMAL_WINDOW_PROGRAM, minimalTitle, openGl},
            "-");
    return 0;
}

} // namespace

int main()
{
    return bench::Guarded("startup", Run);
}
