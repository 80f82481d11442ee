#pragma once

#include "player_core/ShowControl.h"

#include "vell_midi/HowToPlay.h"
#include "vell_midi/UserControls.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// A flow control driven one output step at a time, without clock, stream or buffer:
// each step advances one MIDI clock (ticks per quarter / 24) and acts on the advance
// search as the MIDI flow control does.
class SteppingShowControl : public ShowControl {
public:
    struct StepResult {
        enum class Outcome {
            Advanced,
            CaesuraReached, // stopped at a caesura that has just become pending
            SongEnd,        // the tick was at or past the song's end; nothing advanced
        };
        Outcome outcome = Outcome::Advanced;
        // The step's range: from its first tick, or from the last jump target after a
        // jump, to the tick reached.
        uint32_t start = 0;
        uint32_t tick = 0;
        // The cuts taken, as (cut start, cut end).
        std::vector<std::pair<uint32_t, uint32_t>> cuts;
    };

    SteppingShowControl(ActiveSongNumber& activeSongNumber, const vell_midi::ShowData& showData,
                        vell_midi::UserControls& userControls);

    // One output step; the OSC events of its range go out.
    StepResult Step();
    // Reloads the song log and then tells the observer, for tests that check the order
    // of a change-log switch.
    void NotifyNewChangeLog() override;
    void SetReloadObserver(std::function<void()> observer) { reloadObserver_ = std::move(observer); }

    using ShowControl::GetLastJumpTargetTickIndex;
    using ShowControl::GetPreJumpTickIndex;

protected:
    vell_midi::HowToPlay& GetHowToPlay() override { return howToPlay_; }

private:
    uint32_t GetTicksPerStep_();

    vell_midi::HowToPlay howToPlay_;
    std::function<void()> reloadObserver_;
};
