#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vell_midi {

class ShowData;

// Turns the ticks of the loaded song into seconds from the song's start tick along the
// song's own tempo map (the user's tempo scale does not count: time code follows the
// written music). It locks itself, because the flow control converts without a lock
// of its own while a song load updates the converter.
class TimeCodeConverter {
public:
    explicit TimeCodeConverter(const ShowData& showData);
    TimeCodeConverter(const TimeCodeConverter&) = delete;
    TimeCodeConverter& operator=(const TimeCodeConverter&) = delete;

    // An unknown song throws what ShowData::GetSongData throws and the converter
    // keeps the song it had; ticksPerQuarter 0 throws std::invalid_argument.
    void UpdateToNewSong(const std::string& songNumber, unsigned ticksPerQuarter);

    // 0 for a tick before the song's start and before any song was loaded.
    double ConvertTickIndexToSeconds(uint32_t tick) const;
    // The seconds at tick and at one MIDI clock later.
    std::pair<double, double> GetTimeCodeSecondsPair(uint32_t tick) const;

private:
    // From the segment's tick on, seconds grow by secondsPerTick per tick.
    struct Segment {
        uint64_t tick;
        double seconds;
        double secondsPerTick;
    };

    double SecondsAt_(uint64_t tick) const;

    const ShowData& showData_;
    mutable std::mutex mutex_;
    unsigned ticksPerClock_ = 0;
    std::vector<Segment> segments_; // the first starts at the song's start tick
};

} // namespace vell_midi
