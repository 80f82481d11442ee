#include "vell_core/ClickAdjustedBarsBeats.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace TL {
namespace {

// The meter in force at the tick: the last one not after it, else the first.
const Meter* MeterInForce(const TimelineSequence<Meter>& meters, uint32_t tick)
{
    if (meters.empty())
        return nullptr;
    auto after = std::upper_bound(meters.begin(), meters.end(), tick,
                                  [](uint32_t t, const Meter& meter) { return t < meter.tick(); });
    return after == meters.begin() ? &meters.front() : &*(after - 1);
}

std::string TooManyBarsBeats()
{
    return "The click edits would give the song more than " + std::to_string(kMaxBarsBeats) + " bars and beats";
}

// Applies one click to the grid, generating beats up to the click's end or the song's.
void ApplyClick(std::vector<BarsBeats>& grid, const CL::Click& click, uint64_t step, uint32_t endTick)
{
    auto s = std::lower_bound(grid.begin(), grid.end(), click.start(),
                              [](const BarsBeats& entry, uint32_t tick) { return entry.tick() < tick; });
    if (s == grid.end())
        return;
    const size_t first = static_cast<size_t>(s - grid.begin());
    const uint64_t end = std::min(click.end(), endTick);

    // Counted before any is made: a click of a few ticks over hours of song fails at once.
    if (end > grid[first].tick() && (end - grid[first].tick() + step - 1) / step > kMaxBarsBeats)
        throw std::length_error(TooManyBarsBeats());
    std::vector<BarsBeats> generated{grid[first]};
    std::string bar = grid[first].bar_number();
    int beat = grid[first].beat() + 1;
    size_t g = first + 1; // the first written entry the generated beats have not reached
    auto moveBelow = [&](uint64_t limit) {
        while (g < grid.size() && grid[g].tick() < limit)
            ++g;
    };

    uint64_t t = grid[first].tick() + step;
    if (t == end) {
        moveBelow(t);
    } else {
        while (t < end) {
            if (g < grid.size() && t >= grid[g].tick()) {
                moveBelow(t);
                if (g < grid.size() && grid[g].tick() == t) {
                    // The click meets a written beat; at a new bar the count restarts.
                    if (grid[g].bar_number() != bar) {
                        bar = grid[g].bar_number();
                        beat = 1;
                    }
                    ++g;
                }
            }
            generated.emplace_back(static_cast<uint32_t>(t), bar, beat);
            ++beat;
            t += step;
            if (t == end) {
                moveBelow(t);
                break;
            }
        }
    }

    grid.erase(grid.begin() + static_cast<std::ptrdiff_t>(first), grid.begin() + static_cast<std::ptrdiff_t>(g));
    grid.insert(grid.begin() + static_cast<std::ptrdiff_t>(first), generated.begin(), generated.end());
    if (grid.size() > kMaxBarsBeats)
        throw std::length_error(TooManyBarsBeats());

    // The rest of the bar after the range counts on from the last click.
    int next = generated.back().beat() + 1;
    for (size_t i = first + generated.size(); i < grid.size() && grid[i].beat() != 1; ++i)
        grid[i] = BarsBeats(grid[i].tick(), grid[i].bar_number(), next++);
}

} // namespace

TimelineSequence<BarsBeats> ClickAdjustedBarsBeats(const TimelineSequence<BarsBeats>& written,
                                                   const CL::EventSequence<CL::Click>& clicks,
                                                   const TimelineSequence<Meter>& meters, uint32_t endTick,
                                                   uint16_t ticksPerQuarter)
{
    std::vector<BarsBeats> grid(written.begin(), written.end());
    const uint64_t ticksPerClock = ticksPerQuarter / 24;
    for (const CL::Click& click : clicks) {
        const Meter* meter = MeterInForce(meters, click.start());
        if (meter == nullptr)
            continue;
        const int clocks = click.ClocksPerClick(meter->thirty_seconds_per_quarter());
        // A step of 0 would never advance.
        if (clocks <= 0 || ticksPerClock == 0)
            continue;
        ApplyClick(grid, click, ticksPerClock * static_cast<uint64_t>(clocks), endTick);
    }
    TimelineSequence<BarsBeats> result;
    for (const BarsBeats& entry : grid)
        result.push_back(entry);
    return result;
}

} // namespace TL
