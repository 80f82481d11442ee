/*
 * Turns timings into figures, ratios and verdicts, and prints them as table rows. MeasureInTurns
 * collects raw figures, Median or Percentile condenses them, Figure and Verdict make text of the
 * results, and Report prints the row. Guarded wraps a whole program, so that an exception still
 * leaves a row behind.
 */
#include "BenchReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace bench {

InTurns MeasureInTurns(int pairs, const std::function<double()>& ours, const std::function<double()>& reference)
{
    ours();
    reference();
    InTurns measured;
    for (int pair = 0; pair < pairs; ++pair) {
        // The order swaps per pair, but figures are stored by side, so ratios[i] belongs to
        // ours[i] and reference[i].
        const bool oursFirst = pair % 2 == 0;
        const double first = oursFirst ? ours() : reference();
        const double second = oursFirst ? reference() : ours();
        measured.ours.push_back(oursFirst ? first : second);
        measured.reference.push_back(oursFirst ? second : first);
        measured.ratios.push_back(measured.ours.back() / measured.reference.back());
    }
    return measured;
}

std::string InTurns::Spread() const
{
    // Needs at least one ratio, as both iterators are dereferenced.
    const auto [least, most] = std::minmax_element(ratios.begin(), ratios.end());
    return " (" + Figure(*least, 2) + ".." + Figure(*most, 2) + ")";
}

double Median(std::vector<double> values)
{
    if (values.empty())
        throw std::invalid_argument("no values");
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Percentile(std::vector<double> values, double percent)
{
    if (values.empty())
        throw std::invalid_argument("no values");
    std::sort(values.begin(), values.end());
    // For 21 values at 99 percent, 20.79 rounds up to rank 21, the largest; at 0 percent, rank 0
    // is raised to 1.
    const auto rank = static_cast<size_t>(std::ceil(percent / 100.0 * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

void Report(const std::string& name, const std::string& ours, const std::string& reference,
            const std::string& ratio, const std::string& goal, const std::string& verdict)
{
    std::printf("bench\t%s\t%s\t%s\t%s\t%s\t%s\n", name.c_str(), ours.c_str(), reference.c_str(), ratio.c_str(),
                goal.c_str(), verdict.c_str());
    // Flushed at once, so that rows reach a pipe before any later failure.
    std::fflush(stdout);
}

std::string Figure(double value, int decimals, const std::string& unit)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return unit.empty() ? std::string(text) : std::string(text) + " " + unit;
}

std::string Verdict(bool met)
{
    return met ? "pass" : "fail";
}

int Guarded(const char* name, const std::function<int()>& run)
{
    try {
        return run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        // The dashes keep the failure text in the verdict column.
        Report(name, "-", "-", "-", "-", std::string("failed (") + error.what() + ")");
        return 1;
    }
}

} // namespace bench
