#include "NoteTiming.h"

#include <algorithm>
#include <cmath>

namespace pcm_test {
namespace {

constexpr double kMillisecond = 1e6;
constexpr double kWindow = 20 * kMillisecond;

}  // namespace

std::vector<double> HeardLate(const std::vector<size_t>& onsets, const std::vector<int64_t>& due, uint32_t rate)
{
    if (onsets.empty() || due.empty())
        return {};
    std::vector<double> late;
    for (const int64_t t : due) {
        const double expected = static_cast<double>(onsets[0]) + static_cast<double>(t - due[0]) * rate / 1e9;
        const auto nearest = std::min_element(onsets.begin(), onsets.end(), [&](size_t a, size_t b) {
            return std::fabs(static_cast<double>(a) - expected) < std::fabs(static_cast<double>(b) - expected);
        });
        const double off = (static_cast<double>(*nearest) - expected) * 1e9 / rate;
        if (std::fabs(off) > kWindow)
            return {};
        late.push_back(off);
    }
    return late;
}

double SpreadP99(const std::vector<double>& late)
{
    std::vector<double> sorted = late;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::vector<double> distance;
    for (const double l : late)
        distance.push_back(std::fabs(l - median));
    std::sort(distance.begin(), distance.end());
    return distance[(distance.size() * 99 + 99) / 100 - 1];
}

std::string FindStep(const std::vector<double>& late, double limit, double step)
{
    for (size_t j = 1; j < late.size(); ++j) {
        const auto [beforeLeast, beforeMost] = std::minmax_element(late.begin(), late.begin() + j);
        const auto [afterLeast, afterMost] = std::minmax_element(late.begin() + j, late.end());
        if (*beforeMost - *beforeLeast > 2 * limit || *afterMost - *afterLeast > 2 * limit)
            continue;
        if (*afterLeast - *beforeMost > step)
            return "every note from note " + std::to_string(j) + " on was heard " +
                   std::to_string((*afterLeast - *beforeMost) / kMillisecond) + " ms later";
        if (*beforeLeast - *afterMost > step)
            return "every note from note " + std::to_string(j) + " on was heard " +
                   std::to_string((*beforeLeast - *afterMost) / kMillisecond) + " ms earlier";
    }
    return "";
}

}  // namespace pcm_test
