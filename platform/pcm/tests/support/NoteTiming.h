#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pcm_test {

// For each due time (nanoseconds), how much later than the first note its
// onset (a frame of a recording at rate) was heard than its due time says:
// the onset found nearest to where the first note's latency puts it, within
// 20 ms. Empty when a note has no onset there.
std::vector<double> HeardLate(const std::vector<size_t>& onsets, const std::vector<int64_t>& due, uint32_t rate);

// How far the notes were heard from one constant latency: the 99th percentile
// (nearest rank) of each note's distance from the median, in nanoseconds.
double SpreadP99(const std::vector<double>& late);

// Why late shows a step: every note from some note on heard more than step
// later (or earlier) than all before it, the notes on each side within twice
// limit of each other. That is silence a sound server put in without
// reporting an underrun (or time it lost while it could not run). Empty when
// there is none.
std::string FindStep(const std::vector<double>& late, double limit, double step);

}  // namespace pcm_test
