#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vell_midi {

// One MIDI clock's worth of events, stamped by the player with where and when
// it plays.
class MidiBuffer {
public:
    struct Event {
        uint32_t tick = 0;
        uint8_t size = 0;
        std::array<uint8_t, 3> bytes{};
    };
    // A stroke of the metronome click: a percussion key struck at the song tick. It
    // plays among the events by its tick, but on the click's own channel.
    struct Click {
        uint32_t tick = 0;
        uint8_t key = 0;
        uint8_t velocity = 0;
    };

    // Appends a message of one to three bytes (its length follows from the
    // status byte) at the song tick. Throws std::invalid_argument for a byte that
    // is no status, for system exclusive and for a data byte above 127.
    void Enqueue(uint32_t tick, uint8_t status, uint8_t data1 = 0, uint8_t data2 = 0);
    const std::vector<Event>& GetEvents() const { return events_; }
    // Throws std::invalid_argument for a key or velocity above 127, or a velocity of 0.
    void EnqueueClick(uint32_t tick, uint8_t key, uint8_t velocity);
    const std::vector<Click>& GetClicks() const { return clicks_; }

    // Back to an empty, unstamped buffer.
    void Clear();

    void SetIsFirstBuffer(bool value) { isFirstBuffer_ = value; }
    bool GetIsFirstBuffer() const { return isFirstBuffer_; }
    void SetIsLastBuffer(bool value) { isLastBuffer_ = value; }
    bool GetIsLastBuffer() const { return isLastBuffer_; }
    void SetHasData(bool value) { hasData_ = value; }
    bool GetHasData() const { return hasData_; }
    void SetStartTickIndex(uint32_t tick) { startTickIndex_ = tick; }
    uint32_t GetStartTickIndex() const { return startTickIndex_; }
    void SetClockNumber(int number) { clockNumber_ = number; }
    int GetClockNumber() const { return clockNumber_; }
    void SetClocksPerClick(int clocks) { clocksPerClick_ = clocks; }
    int GetClocksPerClick() const { return clocksPerClick_; }
    void SetTimeCodeSeconds(double seconds) { timeCodeSeconds_ = seconds; }
    double GetTimeCodeSeconds() const { return timeCodeSeconds_; }
    void SetNextTimeCodeSeconds(double seconds) { nextTimeCodeSeconds_ = seconds; }
    double GetNextTimeCodeSeconds() const { return nextTimeCodeSeconds_; }
    // Seconds per MIDI clock from this buffer on; 0 = not given. For a buffer with
    // paces, the length of its whole clock: their mean.
    void SetClockTime(double seconds) { clockTime_ = seconds; }
    double GetClockTime() const { return clockTime_; }

    // A stretch of the buffer's clock that plays at a pace of its own: from the buffer's
    // tick `tick` up to the next pace, `clockTime` seconds per MIDI clock. A clock that
    // holds a tempo change, a tempo-scale edge or a jump between two of its ticks plays
    // each stretch at the tempo in force there. Without paces the clock's ticks share
    // its length evenly.
    struct Pace {
        uint32_t tick = 0;
        double clockTime = 0.0;
    };
    // Paces come in the order of their ticks, the first at the buffer's start. Throws
    // std::invalid_argument for a tick not after the last pace's, or a clock time not above 0.
    void AddPace(uint32_t tick, double clockTime);
    const std::vector<Pace>& GetPaces() const { return paces_; }
    // How many ticks of its clock the buffer plays when they are fewer than the clock
    // holds: the song ends inside the clock, which then ends after them, at the time the
    // paces give their end. 0 (unless told): the whole clock.
    void SetTickCount(uint32_t ticks) { tickCount_ = ticks; }
    uint32_t GetTickCount() const { return tickCount_; }
    // How long after the start of the clock that plays the buffer the tick sounds, for a
    // clock of ticksPerClock ticks that lasts interval (in any unit): each stretch at its
    // pace, scaled to the clock's length, or evenly. For ticks within the clock.
    int64_t GetOffsetInClock(uint32_t tick, unsigned ticksPerClock, int64_t interval) const;

private:
    std::vector<Event> events_;
    std::vector<Click> clicks_;
    std::vector<Pace> paces_;
    bool isFirstBuffer_ = false;
    bool isLastBuffer_ = false;
    bool hasData_ = false;
    uint32_t startTickIndex_ = 0;
    int clockNumber_ = 0;
    int clocksPerClick_ = 0;
    double timeCodeSeconds_ = 0.0;
    double nextTimeCodeSeconds_ = 0.0;
    double clockTime_ = 0.0;
    uint32_t tickCount_ = 0;
};

}  // namespace vell_midi
