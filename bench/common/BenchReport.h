#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// The middle value (the upper of the two middle ones for an even count).
double Median(std::vector<double> values);
// The value below which percent of the values lie (nearest rank).
double Percentile(std::vector<double> values, double percent);

// One row of the table that scripts/bench prints at its end, as one tab-separated line
// starting with "bench": the name, our figure, the reference figure, their ratio, the
// goal and whether it was met ("pass", "fail", or "info" for a figure without a goal).
void Report(const std::string& name, const std::string& ours, const std::string& reference,
            const std::string& ratio, const std::string& goal, const std::string& verdict);
// Both sides measured in turns: a first round of each warms the file caches, then pairs,
// each side going first in every other pair. The ratio is the median of the pairs'
// ratios, as the machine's speed moves both sides of a pair alike; the spread is
// " (least..most)" of those ratios.
struct InTurns {
    std::vector<double> ours;
    std::vector<double> reference;
    std::vector<double> ratios;

    double Ratio() const { return Median(ratios); }
    std::string Spread() const;
};
InTurns MeasureInTurns(int pairs, const std::function<double()>& ours, const std::function<double()>& reference);

// A figure with its unit, at the given number of decimals.
std::string Figure(double value, int decimals, const std::string& unit = {});
std::string Verdict(bool met);

// What main returns: run's status, or 1 when it throws, after "<name>: <text>" on
// standard error and a row "failed (<text>)" in the table.
int Guarded(const char* name, const std::function<int()>& run);

} // namespace bench
