#include "controllers/bars/BarsBeatsEventSequence.h"

#include <stdexcept>
#include <utility>

namespace vell::qt {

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

BarsBeatsEventSequence::BarsBeatsEventSequence(const TL::TimelineSequence<TL::BarsBeats>& source) : sequence_(source)
{
    uint32_t downbeat = 0xFFFFFFFF;
    for (const TL::BarsBeats& record : sequence_) {
        if (record.beat() == 1) {
            // Only the downbeat just before counts: a repeat written out may come back
            // to an earlier bar's tick.
            if (record.tick() == downbeat)
                throw std::runtime_error("barBeat with duplicate tick index.");
            downbeat = record.tick();
            bars_.insert_or_assign(downbeat, Bar(downbeat, record.bar_number()));
        }
        auto bar = bars_.find(downbeat);
        if (bar == bars_.end())
            bar = bars_.emplace(downbeat, Bar()).first;
        bar.value().AddBeat(std::to_string(record.beat()), record.tick());
    }
}

uint32_t BarsBeatsEventSequence::GetNearestTick(uint32_t tick) const
{
    if (sequence_.empty())
        return 0;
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
