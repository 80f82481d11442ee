/*
 * Groups a flat list of beat records into bars and answers which tick belongs to a beat or lies
 * nearest to a position. The constructor makes one pass to find the run of records of each bar,
 * then a second step to settle the tick of each record, which depends on the finished runs. Bars
 * refer to records by index, so the sequence has to stay as it is once the runs are made; GetBarAt
 * builds a full bar from its run on request.
 */
#include "controllers/bars/BarsBeatsEventSequence.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vell::qt {

namespace {

// The key under which beats go before any downbeat came.
constexpr uint32_t kNoDownbeat = 0xFFFFFFFF;

} // namespace

BarsBeatsEventSequence::Bar::Bar(uint32_t tick, std::string barNumber) : tick_(tick), barNumber_(std::move(barNumber))
{
}

uint32_t BarsBeatsEventSequence::Bar::GetBeatTick(const std::string& name) const
{
    return beatTicks_.at(name);
}

void BarsBeatsEventSequence::Bar::AddBeat(const std::string& name, uint32_t tick)
{
    beatNames_.push_back(name);
    beatTicks_[name] = tick;
}

BarsBeatsEventSequence::BarsBeatsEventSequence(TL::TimelineSequence<TL::BarsBeats> source)
    : sequence_(std::move(source)), beatTicks_(sequence_.size())
{
    std::unordered_map<uint32_t, size_t> barByKey;
    uint32_t downbeat = kNoDownbeat;
    size_t current = 0;
    for (size_t r = 0; r < sequence_.size(); ++r) {
        const TL::BarsBeats& record = sequence_[r];
        if (record.beat() == 1) {
            // Only the downbeat just before counts: a repeat written out may come back
            // to an earlier bar's tick.
            if (record.tick() == downbeat)
                throw std::runtime_error("barBeat with duplicate tick index.");
            downbeat = record.tick();
            // The index offered is the place the bar gets if it is new. For a known tick the old
            // index comes back and the run there is overwritten: downbeats at 0, 1920 and 0 again
            // leave two bars, the first now pointing at the later records.
            const auto [at, added] = barByKey.try_emplace(downbeat, bars_.size());
            if (added)
                bars_.emplace_back();
            current = at->second;
            bars_[current] = BarRecords{downbeat, false, r, 0};
        } else if (barByKey.count(downbeat) == 0) {
            // Reached just for the first record of a pickup, since a downbeat enters its own key
            // above. Further pickup beats find the marker key and are merely counted.
            current = bars_.size();
            barByKey.emplace(downbeat, current);
            bars_.push_back(BarRecords{downbeat, true, r, 0});
        }
        // A run ends only when the next downbeat comes, so first and count describe it without
        // gaps.
        ++bars_[current].count;
    }
    // Records whose bar was replaced belong to no run any more, so they keep their own tick from
    // here.
    for (size_t r = 0; r < sequence_.size(); ++r)
        beatTicks_[r] = sequence_[r].tick();
    for (const BarRecords& bar : bars_)
        SetBeatTicks_(bar);
}

// A beat number that comes twice in a bar names the later beat's tick for both.
void BarsBeatsEventSequence::SetBeatTicks_(const BarRecords& bar)
{
    std::vector<size_t> records(bar.count);
    for (size_t i = 0; i < bar.count; ++i)
        records[i] = bar.first + i;
    // The sort must be stable: among equal beat numbers the latest record has to come last, as its
    // tick is the one taken. Beats 1, 2, 2, 3 at ticks 0, 480, 720, 960 give both second beats
    // 720.
    std::stable_sort(records.begin(), records.end(),
                     [this](size_t a, size_t b) { return sequence_[a].beat() < sequence_[b].beat(); });
    for (size_t end = records.size(); end > 0;) {
        const uint32_t last = sequence_[records[end - 1]].tick();
        const int beat = sequence_[records[end - 1]].beat();
        for (; end > 0 && sequence_[records[end - 1]].beat() == beat; --end)
            beatTicks_[records[end - 1]] = last;
    }
}

BarsBeatsEventSequence::Bar BarsBeatsEventSequence::GetBarAt(size_t i) const
{
    const BarRecords& records = bars_[i];
    Bar bar = records.pickup ? Bar() : Bar(records.key, sequence_[records.first].bar_number());
    for (size_t r = records.first; r < records.first + records.count; ++r)
        bar.AddBeat(std::to_string(sequence_[r].beat()), sequence_[r].tick());
    return bar;
}

uint32_t BarsBeatsEventSequence::GetNearestTick(uint32_t tick) const
{
    if (sequence_.empty())
        return 0;
    // Two scans close in on the tick from either end. With beats at 0, 480 and 960, tick 700 lies
    // between 480 and 960, at distances 220 and 260, so 480 is returned.
    size_t before = 0;
    while (before + 1 < sequence_.size() && sequence_[before + 1].tick() <= tick)
        ++before;
    size_t after = sequence_.size() - 1;
    while (after > 0 && sequence_[after - 1].tick() >= tick)
        --after;
    const uint32_t b = sequence_[before].tick();
    const uint32_t a = sequence_[after].tick();
    // Unsigned on purpose: outside the beats one difference wraps and the other wins.
    return a - tick < tick - b ? a : b;
}

} // namespace vell::qt
