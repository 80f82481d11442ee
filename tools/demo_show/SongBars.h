#pragma once

#include "DemoSong.h"

#include <cstdint>
#include <vector>

namespace demo_show {

// Where each bar of a song starts in ticks, from its meters.
class SongBars {
public:
    explicit SongBars(const DemoSong& song);

    int Count() const { return static_cast<int>(beats_.size()); }
    uint32_t TicksPerQuarter() const { return DemoSong::kTicksPerQuarter; }
    // Bar Count() + 1 gives the end of the song.
    uint32_t Start(int bar) const { return starts_.at(static_cast<size_t>(bar - 1)); }
    uint32_t Length(int bar) const { return Start(bar + 1) - Start(bar); }
    int Beats(int bar) const { return beats_.at(static_cast<size_t>(bar - 1)); }
    // The bar that holds the tick.
    int BarAt(uint32_t tick) const;

private:
    std::vector<int> beats_;
    std::vector<uint32_t> starts_;
};

} // namespace demo_show
