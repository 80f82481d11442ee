#pragma once

#include "vell_midi/ChangeTracked.h"
#include "vell_midi/SongPositionData.h"
#include "vell_midi/UserControls.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace CL {
class SongLog;
}
namespace TL {
class Timeline;
}

namespace vell_midi {

// The position model: where a song stands at a tick (bar and beat, meter, click,
// key, tempo, tempo scale, transposition, marker, page), which of those values
// changed since they were last taken, and the measure and clock steps. It holds no
// lock: each user keeps its own instance under its own lock, and calls it on every
// output step, so every lookup is a binary search.
class HowToPlay {
public:
    // Thrown when there is no measure before or after a tick.
    class SongBegin : public std::runtime_error {
    public:
        SongBegin() : std::runtime_error("There is no measure before the song's first.") {}
    };
    class SongEnd : public std::runtime_error {
    public:
        SongEnd() : std::runtime_error("There is no measure after the song's last.") {}
    };

    explicit HowToPlay(UserControls& userControls);
    virtual ~HowToPlay() = default;
    HowToPlay(const HowToPlay&) = delete;
    HowToPlay& operator=(const HowToPlay&) = delete;

    // Copies what the model needs of the song; no reference into either argument is
    // kept. The position becomes the timeline's start, every value counts as changed
    // and the marker and title are requested.
    void Load(const CL::SongLog& songLog, const TL::Timeline& timeline, unsigned ticksPerQuarter);
    // A seek or jump: every value at tick, and the marker and title requested.
    void MoveToTickIndex(uint32_t tick);
    // Playing on: every value at tick with the user controls as they are now, also
    // when tick is the position. A tick before the position acts as MoveToTickIndex.
    void AdvanceToTickIndex(uint32_t tick);
    uint32_t GetTickIndex() const { return tickIndex_; }

    // Each returns whether its value changed since it was last taken, and clears that.
    bool TakeMarkerAndTitleRequest();
    void ClearMarkerAndTitleRequest() { markerAndTitleRequested_ = false; }
    bool TakeMarkerChanged() { return marker_.TakeChanged(); }
    bool TakeBarChanged() { return barBeat_.TakeChanged(); }
    bool TakeMeterChanged() { return meter_.TakeChanged(); }
    bool TakeClickChanged() { return clickResolution_.TakeChanged(); }
    bool TakeTranspositionChanged() { return transposition_.TakeChanged(); }
    bool TakeKeyChanged() { return key_.TakeChanged(); }
    bool TakeTempoScaleChanged() { return tempoScale_.TakeChanged(); }
    bool TakeTempoChanged() { return tempo_.TakeChanged(); }
    bool TakePageChanged() { return page_.TakeChanged(); }

    // The last marker at or before the position; 0 and "" when there is none.
    uint32_t GetMarkerTickIndex() const { return marker_.Get().first; }
    const std::string& GetMarkerText() const { return marker_.Get().second; }
    const std::string& GetSongTitle() const { return song_.GetTitle(); }
    // "0012:03" of the click-adjusted grid.
    const std::string& GetBarBeatText() const { return barBeat_.Get(); }
    // "4/4".
    const std::string& GetMeterText() const { return meter_.Get(); }
    // Notated 32nd notes per click.
    int GetClickResolution() const { return clickResolution_.Get(); }
    // The user's transposition plus the transpose edit in force, in half steps.
    int GetTransposition() const { return transposition_.Get(); }
    const std::string& GetKeyText() const { return key_.Get(); }
    // Beats per minute as played: written tempo × user scale × tempo-scale edit.
    double GetTempo() const { return tempo_.Get(); }
    // The tempo rounded to a whole number, halves away from zero.
    std::string GetTempoText() const;
    int GetTempoInt() const;
    // "90%".
    std::string GetTempoScaleText() const;
    // 0 before the first page.
    uint32_t GetPageNum() const { return page_.Get(); }

    // Bar starts of the click-adjusted grid: the first after tick (else SongEnd),
    // and the last at or before tick (else SongBegin).
    uint32_t GetNextMeasureTickIndex(uint32_t tick) const;
    uint32_t GetPreviousMeasureTickIndex(uint32_t tick) const;

    // tick moved down onto the MIDI clock grid (ticks per quarter / 24).
    uint32_t RoundDownToNearestClock(uint32_t tick) const;

    // The MIDI clock grid counts from tick 0. (tick lies on the grid, tick itself when
    // it does, else the first grid tick above it).
    std::pair<bool, uint32_t> GetNextClockTickIndex(uint32_t tick) const;
    // MIDI clocks from the song's start tick to tick; 0 below the start.
    int GetClockNumberAtTickIndex(uint32_t tick) const;
    int GetClockNumber() const { return GetClockNumberAtTickIndex(tickIndex_); }
    // MIDI clocks per metronome click at tick: the click edit in force, else the meter's.
    int GetClocksPerClickAtTickIndex(uint32_t tick) const;
    // Seconds per MIDI clock at the position with the user controls as they are now,
    // so that a new tempo scale counts from the next clock on.
    double GetClockTime() const { return ClockTimeAt_(tickIndex_); }
    // The tempo (and tempo scale) kept for the position, with the user controls as
    // they are now.
    void UpdateClockTime();
    void UpdateClocksPerClick() { clocksPerClick_ = GetClocksPerClickAtTickIndex(tickIndex_); }
    // Clocks per click at the position, as last updated.
    int GetClocksPerClick() const { return clocksPerClick_; }
    // The clock time and clocks per click at the last MoveToTickIndex or Load.
    double GetLastSeekClockTime() const { return lastSeekClockTime_; }
    int GetLastSeekClocksPerClick() const { return lastSeekClocksPerClick_; }
    // The user's transposition plus the transposition edit in force at the position,
    // with the user controls as they are now.
    int GetTranspositionValue() const;
    // (the value now, the value the previous call returned as now). A move or a load
    // counts as such a call at the new position, so the second value of the first
    // call after a seek is the transposition at the seek's tick.
    std::pair<int, int> GetTranspositionPair();
    // Nothing: no playback speed is defined for it to change.
    void SetHighSpeed() {}

protected:
    UserControls& GetUserControls() const { return userControls_; }
    const SongPositionData& GetSongPositionData() const { return song_; }
    // Seconds per MIDI clock at tick with the user controls as they are now.
    double ClockTimeAt_(uint32_t tick) const;

private:
    void Recompute_(uint32_t tick);
    // The last Load or MoveToTickIndex stands at the position.
    void RememberSeek_();
    unsigned TicksPerClock_() const;
    // Written tempo × user scale × tempo-scale edit, and that scale, at tick.
    double ScaleAt_(uint32_t tick) const;
    double TempoAt_(uint32_t tick) const;

    UserControls& userControls_;
    SongPositionData song_;
    uint32_t tickIndex_ = 0;
    bool markerAndTitleRequested_ = false;
    ChangeTracked<std::pair<uint32_t, std::string>> marker_;
    ChangeTracked<std::string> barBeat_;
    ChangeTracked<std::string> meter_;
    ChangeTracked<int> clickResolution_;
    ChangeTracked<int> transposition_;
    ChangeTracked<std::string> key_;
    ChangeTracked<double> tempoScale_;
    ChangeTracked<double> tempo_;
    ChangeTracked<uint32_t> page_;
    int clocksPerClick_ = 0;
    double lastSeekClockTime_ = 0.0;
    int lastSeekClocksPerClick_ = 0;
    int previousTransposition_ = 0;
};

} // namespace vell_midi
