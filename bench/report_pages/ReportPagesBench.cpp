// The event report of shows of about 10, 20, 40 and 80 pages, each written to a PDF in this
// process as File > Export Event Log... writes it: the HTML built from the show's events,
// laid out and printed on A4 pages. The songs hold 6 to 26 events of every kind; every
// fourth song has a marker whose name is long enough to wrap in its column. A row per size
// gives the median CPU time of an export (3 pairs, each measured in turns with the 10-page
// report) and the ratio of its time per page to the 10-page report's; the goal is at most
// 1.5 times the 10-page report's time per page, and at most 3 s CPU for 80 pages (scaled to
// the pages the largest report comes out at).
#include "BenchReport.h"
#include "Processes.h"

#include "controllers/report/ExportManager.h"
#include "controllers/report/ReportHtml.h"

#include "vell_core/Click.h"
#include "vell_core/Marker.h"
#include "vell_core/Osc.h"
#include "vell_core/VellEvent.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kPairs = 3;
constexpr int kReferencePages = 10;
constexpr std::array<int, 3> kSizes = {20, 40, 80};
constexpr double kGoalPerPage = 1.5;
constexpr double kGoalSecondsAt80 = 3.0;
constexpr uint32_t kTicksPerBeat = 480;

const std::string kLongName = "Follow spot picks up the ghost at the top of the stairs for the second verse of the "
                              "reprise, then fades as the lights rise on the ballroom";

QString Bar(uint32_t beat)
{
    return QStringLiteral("%1:%2").arg(beat / 4 + 1, 4, 10, QLatin1Char('0')).arg(beat % 4 + 1, 2, 10, QLatin1Char('0'));
}

vell::qt::ReportEvent Event(uint32_t row, int song)
{
    static const unsigned char kSpans[] = {'B', 'A', 'M', 'C', 'D', '@'};
    const uint32_t beat = 8 * row;
    const QString at = Bar(beat);
    if (row % 3 == 0) {
        const std::string name = row == 3 && song % 4 == 3 ? kLongName
                                                            : "Cue " + std::to_string(song) + "." + std::to_string(row);
        return {CL::Marker(beat * kTicksPerBeat, name), at, at, 0, 0};
    }
    if (row % 5 == 1)
        return {CL::Osc(beat * kTicksPerBeat, CL::OscProperties("/cue/" + std::to_string(row) + "/go", "lx")), at, at, 0,
                0};
    const uint32_t start = beat * kTicksPerBeat;
    const uint32_t end = (beat + 4) * kTicksPerBeat;
    if (row % 7 == 2)
        return {CL::Click(start, end, 8), at, Bar(beat + 4), 0, 0};
    return {cmn::VellEvent(kSpans[row % 6], start, end), at, Bar(beat + 4), 0, 0};
}

vell::qt::ReportInput Show(int songs, const QString& outputPath)
{
    vell::qt::ReportInput input;
    input.header = {"Bench Show", "Bench Theatre", "bench-show", "1.0", "01-02-2025 10:00:00 UTC",
                    "01-02-2025 10:00:00 UTC", outputPath};
    input.oscListenPort = QStringLiteral("53000");
    for (int number = 1; number <= songs; ++number) {
        vell::qt::ReportSong song;
        song.number = QString::number(number);
        song.name = QStringLiteral("Number %1").arg(number);
        song.attacca = number % 3;
        const uint32_t rows = 6 + static_cast<uint32_t>(number * 7 % 21);
        for (uint32_t row = 0; row < rows; ++row)
            song.events.push_back(Event(row, number));
        input.songs.push_back(std::move(song));
    }
    return input;
}

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int PageCount(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no PDF at " + pdf.toStdString());
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return static_cast<int>(QString::fromLatin1(file.readAll()).count(page));
}

struct Export {
    double cpuSeconds = 0.0;
    int pages = 0;
};

// One export as the main window makes it, from the show's events to the written PDF.
Export Run(int songs, const QString& pdf)
{
    const vell::qt::ReportInput input = Show(songs, pdf);
    const double start = CpuSeconds();
    vell::qt::ExportManager(nullptr, nullptr, 0, {}, {}, QStringLiteral("Tessaly"), {}, {})
        .RenderPdf(vell::qt::BuildReportHtml(input), pdf);
    return {CpuSeconds() - start, PageCount(pdf)};
}

struct Size {
    int pages = 0;
    double cpuSeconds = 0.0;
    bench::InTurns perPage;
};

int Measure()
{
    const bench::TemporaryFolder folder;
    const QString pdf = QString::fromStdString(folder.Path() + "/report.pdf");
    // The songs for a number of pages, from the pages of two reports: the first page holds
    // the show's facts and contents besides songs.
    const int fewPages = Run(10, pdf).pages;
    const double pagesPerSong = (Run(50, pdf).pages - fewPages) / 40.0;
    const auto songsFor = [&](int pages) {
        return std::max(1, 10 + static_cast<int>(std::lround((pages - fewPages) / pagesPerSong)));
    };

    std::vector<double> referenceCpu;
    int referencePages = 0;
    const auto reference = [&] {
        const Export made = Run(songsFor(kReferencePages), pdf);
        referencePages = made.pages;
        referenceCpu.push_back(made.cpuSeconds);
        return made.cpuSeconds / made.pages;
    };
    std::vector<Size> sizes;
    for (const int pages : kSizes) {
        Size size;
        std::vector<double> cpu;
        size.perPage = bench::MeasureInTurns(
            kPairs,
            [&] {
                const Export made = Run(songsFor(pages), pdf);
                size.pages = made.pages;
                cpu.push_back(made.cpuSeconds);
                return made.cpuSeconds / made.pages;
            },
            reference);
        size.cpuSeconds = bench::Median(cpu);
        sizes.push_back(size);
    }

    const double referencePerPage = bench::Median(referenceCpu) / referencePages;
    bench::Report("report_pages " + std::to_string(kReferencePages) + " pages",
                  bench::Figure(bench::Median(referenceCpu), 2, "s CPU") + ", " + std::to_string(referencePages) +
                      " pages",
                  "-", "1.00", "-", "info");
    for (std::size_t at = 0; at < sizes.size(); ++at) {
        const Size& size = sizes[at];
        const bool last = at + 1 == sizes.size();
        const double ratio = size.perPage.Ratio();
        // The report comes out at about its size: the goal of 80 pages is scaled to its pages.
        const double goalSeconds = kGoalSecondsAt80 * size.pages / kSizes.back();
        const bool met = ratio <= kGoalPerPage && (!last || size.cpuSeconds <= goalSeconds);
        bench::Report("report_pages " + std::to_string(kSizes[at]) + " pages",
                      bench::Figure(size.cpuSeconds, 2, "s CPU") + ", " + std::to_string(size.pages) + " pages",
                      bench::Figure(referencePerPage * 1000.0, 1, "ms CPU a page (") + std::to_string(referencePages) +
                          " pages)",
                      bench::Figure(ratio, 2) + " a page" + size.perPage.Spread(),
                      last ? "<= 1.5 a page, <= " + bench::Figure(goalSeconds, 2, "s CPU") : "<= 1.5 a page",
                      bench::Verdict(met));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    return bench::Guarded("report_pages", Measure);
}
