// Reads a show-data file once and prints what it cost: the CPU seconds of the read and
// the growth of the process's peak resident memory in bytes, on one line, with the number
// of songs read, 0 when the file was refused (the refusal then on standard error). The
// other side of the show_load benchmark, a process of its own so that the peak is the
// read's alone.
//   show_load_read <file.showdata>
#include "vell_core/ShowData.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <sys/resource.h>

namespace {

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: show_load_read <file.showdata>\n");
        return 2;
    }
    const long peakBefore = PeakKilobytes();
    const double start = CpuSeconds();
    size_t songs = 0;
    try {
        const vell_midi::ShowData show(argv[1]);
        songs = show.GetSongs().size();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "show_load_read: %s\n", error.what());
    }
    const double cpu = CpuSeconds() - start;
    const long peakGrowth = PeakKilobytes() - peakBefore;
    std::printf("%.6f %ld %zu\n", cpu, peakGrowth * 1024, songs);
    return 0;
}
