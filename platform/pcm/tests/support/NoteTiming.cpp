/*
 * Judges how evenly notes were played from the onsets found in a recording. PairNotes first
 * estimates the one latency shared by the recording through CommonOffset, then matches each note
 * to an onset near its expected frame and reports either the lateness of all notes or a fault.
 * SpreadP99 condenses that lateness into one number, while GridResidualP99 works on the onsets
 * alone. Times are nanoseconds and positions are frames, so rate / 1e9 converts between them
 * throughout.
 */
#include "NoteTiming.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>

namespace pcm_test {
namespace {

constexpr double kMillisecond = 1e6;
constexpr double kWindow = 20 * kMillisecond;
// How many of the notes, or sounds, a fault names.
constexpr size_t kNamed = 5;

// The onset's frame less the due time's, in frames.
double Offset(size_t onset, int64_t due, uint32_t rate)
{
    return static_cast<double>(onset) - static_cast<double>(due) * rate / 1e9;
}

// The offset (frames) that the most pairs of a note and an onset share,
// within a millisecond either side; the median of those pairs' offsets.
double CommonOffset(const std::vector<size_t>& onsets, const std::vector<int64_t>& due, uint32_t rate)
{
    // One millisecond in frames, 44.1 at a rate of 44100.
    const double bin = rate / 1000.0;
    std::map<int64_t, size_t> counts;
    // Every onset is compared with every note. Right pairs all land near the true latency, while
    // wrong ones scatter, so the fullest bin shows it.
    for (const size_t onset : onsets) {
        for (const int64_t t : due)
            ++counts[std::llround(Offset(onset, t, rate) / bin)];
    }
    int64_t best = 0;
    size_t most = 0;
    for (const auto& [at, count] : counts) {
        // The neighbouring bins count too, or a cluster lying across a bin edge would be split and
        // could lose to a chance one.
        const auto before = counts.find(at - 1);
        const auto after = counts.find(at + 1);
        const size_t around =
            count + (before != counts.end() ? before->second : 0) + (after != counts.end() ? after->second : 0);
        // On a tie the smallest offset wins, since the map runs in ascending order.
        if (around > most) {
            most = around;
            best = at;
        }
    }
    std::vector<double> near;
    for (const size_t onset : onsets) {
        for (const int64_t t : due) {
            const double offset = Offset(onset, t, rate);
            // 1.5 bins from the centre covers the same three bins that were counted.
            if (std::fabs(offset - static_cast<double>(best) * bin) <= 1.5 * bin)
                near.push_back(offset);
        }
    }
    // near holds at least one pair here, because PairNotes returns early when either list is
    // empty.
    std::nth_element(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(near.size() / 2), near.end());
    return near[near.size() / 2];
}

std::string Seconds(double nanoseconds)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(4) << nanoseconds / 1e9 << " s";
    return text.str();
}

std::string Listed(const std::vector<std::string>& items)
{
    std::string text;
    for (size_t i = 0; i < items.size() && i < kNamed; ++i)
        text += (i == 0 ? "" : ", ") + items[i];
    return items.size() > kNamed ? text + ", ..." : text;
}

}  // namespace

HeardNotes PairNotes(const std::vector<size_t>& onsets, const std::vector<int64_t>& due, uint32_t rate)
{
    if (due.empty())
        return {};
    if (onsets.empty())
        return {{}, std::to_string(due.size()) + " of " + std::to_string(due.size()) + " notes not heard"};
    const double common = CommonOffset(onsets, due, rate);
    const double window = kWindow * rate / 1e9;
    std::vector<bool> paired(onsets.size(), false);
    std::vector<double> late;
    std::vector<std::string> missed;
    for (const int64_t t : due) {
        const double expected = static_cast<double>(t) * rate / 1e9 + common;
        // Distance is measured from the expected frame, so an onset may be early or late.
        const auto nearest = std::min_element(onsets.begin(), onsets.end(), [&](size_t a, size_t b) {
            return std::fabs(static_cast<double>(a) - expected) < std::fabs(static_cast<double>(b) - expected);
        });
        const double off = static_cast<double>(*nearest) - expected;
        const auto index = static_cast<size_t>(nearest - onsets.begin());
        // An onset serves one note only: if two notes share a nearest onset, the earlier takes it
        // and the later is missed, with no second choice tried.
        if (std::fabs(off) > window || paired[index]) {
            missed.push_back(Seconds(static_cast<double>(t - due.front())));
            continue;
        }
        paired[index] = true;
        late.push_back(off * 1e9 / rate);
    }
    // The last note's expected frame plus the 20 ms window, 882 frames at 44100.
    const double last = static_cast<double>(due.back()) * rate / 1e9 + common + window;
    std::vector<std::string> phantoms;
    // Stopping at the first onset past last relies on onsets being in ascending order.
    for (size_t i = 0; i < onsets.size() && static_cast<double>(onsets[i]) <= last; ++i) {
        if (!paired[i])
            phantoms.push_back(Seconds((static_cast<double>(onsets[i]) - common) * 1e9 / rate -
                                       static_cast<double>(due.front())));
    }
    std::string fault;
    if (!missed.empty())
        fault = std::to_string(missed.size()) + " of " + std::to_string(due.size()) +
                " notes not heard (due at " + Listed(missed) + " after the first)";
    if (!phantoms.empty())
        fault += (fault.empty() ? "" : "; ") + std::to_string(phantoms.size()) +
                 " sounds that no note accounts for (as if due at " + Listed(phantoms) + " after the first)";
    // A fault discards the lateness already collected, as it would cover only some of the notes.
    if (!fault.empty())
        return {{}, fault};
    return {late, ""};
}

double GridResidualP99(const std::vector<size_t>& onsets)
{
    if (onsets.empty())
        return 0.0;
    std::vector<int> phases(64, 0);
    for (const size_t onset : onsets)
        ++phases[onset % 64];
    const auto phase = static_cast<size_t>(std::max_element(phases.begin(), phases.end()) - phases.begin());
    std::vector<double> residual;
    for (const size_t onset : onsets) {
        // Distance around a circle of 64: with phase 60, an onset at phase 2 has off 6 and counts
        // 6, while one at 58 has off 62 and counts 2.
        const size_t off = (onset + 64 - phase) % 64;
        residual.push_back(static_cast<double>(std::min(off, 64 - off)));
    }
    std::sort(residual.begin(), residual.end());
    // Integer form of rounding 0.99 n up: 200 values give rank 198, index 197; a single value
    // gives index 0.
    return residual[(residual.size() * 99 + 99) / 100 - 1];
}

double SpreadP99(const std::vector<double>& late)
{
    std::vector<double> sorted = late;
    std::sort(sorted.begin(), sorted.end());
    // late must not be empty. With an even count this is the upper of the two middle values.
    const double median = sorted[sorted.size() / 2];
    std::vector<double> distance;
    for (const double l : late)
        distance.push_back(std::fabs(l - median));
    std::sort(distance.begin(), distance.end());
    return distance[(distance.size() * 99 + 99) / 100 - 1];
}

}  // namespace pcm_test
