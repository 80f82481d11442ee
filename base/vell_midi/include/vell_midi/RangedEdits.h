#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vell_midi {

// The edits of one kind that hold a value over a tick range (start <= tick < end),
// copied out of a song log, with the lookup of the one in force at a tick.
template <typename T>
class RangedEdits {
public:
    struct Edit {
        uint32_t start;
        uint32_t end;
        T value;
    };

    // Edits must come in ascending order of start, as a song log keeps them.
    void Add(uint32_t start, uint32_t end, T value)
    {
        edits_.push_back({start, end, value});
        const uint32_t reach = reach_.empty() ? end : std::max(reach_.back(), end);
        reach_.push_back(reach);
    }

    // The value of the edit in force at tick; where edits overlap, the one that
    // started last. Null when none is in force.
    const T* InForce(uint32_t tick) const
    {
        auto after = std::upper_bound(edits_.begin(), edits_.end(), tick,
                                      [](uint32_t t, const Edit& edit) { return t < edit.start; });
        // Walk back only while some earlier edit still reaches past tick.
        for (size_t i = static_cast<size_t>(after - edits_.begin()); i > 0 && reach_[i - 1] > tick; --i) {
            if (tick < edits_[i - 1].end)
                return &edits_[i - 1].value;
        }
        return nullptr;
    }

private:
    std::vector<Edit> edits_;
    std::vector<uint32_t> reach_; // the largest end among the edits up to each index
};

} // namespace vell_midi
