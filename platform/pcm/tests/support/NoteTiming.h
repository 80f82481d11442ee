#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pcm_test {

// How the notes due at given times were heard in a recording.
struct HeardNotes {
    // For each due time, how much later than the others its onset was heard
    // (nanoseconds, against one common latency); empty unless fault is.
    std::vector<double> late;
    // Why the onsets are not the notes one to one: the notes not heard, and
    // the sounds that no note accounts for. Empty when they are.
    std::string fault;
};

// Pairs the due times (nanoseconds, ascending) with onsets (frames of a
// recording at rate), each note with one onset and each onset with one note.
// The common latency is the one that pairs the most notes; a note pairs with
// the onset nearest to its due time plus that latency, within 20 ms. An onset
// before the last note's time and not paired is a sound that no note
// accounts for; onsets after it are left alone (notes the caller left out
// because the play may have cut them off).
HeardNotes PairNotes(const std::vector<size_t>& onsets, const std::vector<int64_t>& due, uint32_t rate);

// The synthesizer starts every sound at the start of one of its 64-frame blocks: how many
// frames each onset lies from the blocks' place that most onsets share; the 99th
// percentile (nearest rank). 0 when onsets is empty.
double GridResidualP99(const std::vector<size_t>& onsets);

// How far the notes were heard from one constant latency: the 99th percentile
// (nearest rank) of each note's distance from the median, in nanoseconds.
double SpreadP99(const std::vector<double>& late);

}  // namespace pcm_test
