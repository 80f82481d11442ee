/*
 * Adds up the bar lengths into start ticks, with the song's end as one extra entry.
 */
#include "SongBars.h"

#include <algorithm>

namespace demo_show {

SongBars::SongBars(const DemoSong& song)
{
    int beats = 4;
    uint32_t tick = 0;
    for (int bar = 1; bar <= song.bars; ++bar) {
        for (const DemoSong::Meter& meter : song.meters) {
            if (meter.bar == bar)
                beats = meter.beats;
        }
        beats_.push_back(beats);
        starts_.push_back(tick);
        tick += static_cast<uint32_t>(beats) * DemoSong::kTicksPerQuarter;
    }
    starts_.push_back(tick);
}

int SongBars::BarAt(uint32_t tick) const
{
    // The end entry stays out of the search: with starts 0, 1920 and end 3840, tick 1920 gives bar
    // 2 and so does 5000.
    return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end() - 1, tick) - starts_.begin());
}

} // namespace demo_show
