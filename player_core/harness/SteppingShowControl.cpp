/*
 * Advances the flow control by one step of a fixed number of ticks, split into passes wherever a
 * loop, cut or caesura interrupts it. Each pass handles loop events at the current tick, limits
 * the advance to the loop's end, searches that span and acts on the result, carrying the unused
 * ticks into the next pass. The OSC events of the resulting range are triggered once, after the
 * last pass.
 */
#include "harness/SteppingShowControl.h"

#include "vell_core/SongData.h"
#include "kit/LockReference.h"

#include <mutex>

namespace {

constexpr unsigned kClocksPerQuarter = 24;

} // namespace

SteppingShowControl::SteppingShowControl(ActiveSongNumber& activeSongNumber, const vell_midi::ShowData& showData,
                                         vell_midi::UserControls& userControls)
    : ShowControl(activeSongNumber, showData), howToPlay_(userControls)
{
}

// The MIDI flow control recurses at a cut, a loop start, an early stop and a loop's
// end; here the same cases go round this loop, with what is left of the step.
SteppingShowControl::StepResult SteppingShowControl::Step()
{
    using Lock = std::unique_lock<kit::RecursiveMutex>;
    StepResult result;
    const uint32_t first = tickIndex_;
    uint32_t remaining = GetTicksPerStep_();
    for (;;) {
        ProcessLoopEventsAtCurrentTickIndex();
        Lock lock(flowLock_);
        if (tickIndex_ >= GetEndTickIndex()) {
            result.outcome = StepResult::Outcome::SongEnd;
            result.start = first;
            result.tick = tickIndex_;
            return result;
        }
        const AdvanceSpan span = LimitAdvanceToLoopEnd(lock, remaining);
        const uint32_t from = tickIndex_;
        // The search is called without this lock held; from and span were copied beforehand, and
        // the result is read only once the lock is back.
        lock.unlock();
        FindNextControlEventOnAdvance(from, span.stop);
        lock.lock();
        const FindNextControlEventResult found = result_;
        if (found.caesuraReached) {
            result.outcome = StepResult::Outcome::CaesuraReached;
            break;
        }
        if (found.cutReached) {
            // A cut uses up none of the remaining ticks: they are spent from where the jump lands.
            // A caesura pending after the jump ends the step before that.
            result.cuts.emplace_back(from, found.tickIndex);
            FindNextControlEventOnSeek(found.tickIndex, false);
            {
                kit::LockReference held(lock);
                SetJump(found.tickIndex, held, false);
            }
            if (HasPendingCaesura()) {
                result.outcome = StepResult::Outcome::CaesuraReached;
                break;
            }
            continue;
        }
        // No ticks have been used yet, so the next pass handles the loop events at this tick with
        // the full remainder.
        if (found.loopEventStarted)
            continue;
        if (found.stopEarly) {
            tickIndex_ = found.tickIndex;
            howToPlay_.AdvanceToTickIndex(found.tickIndex);
            // Only the ticks up to the event are used. With a target of 120 and an event at 105,
            // the position becomes 105 and 15 ticks remain.
            remaining = span.target - found.tickIndex;
            continue;
        }
        tickIndex_ = span.stop;
        howToPlay_.AdvanceToTickIndex(span.stop);
        if (span.stop == span.target)
            break;
        remaining = span.target - span.stop; // on from the loop's end
    }
    result.tick = tickIndex_;
    // After a jump the range starts at its target, so skipped ticks trigger no OSC events: a step
    // from 100 that jumps to 400 and reaches 420 covers 400 to 420.
    result.start = GetJump() ? GetLastJumpTargetTickIndex() : first;
    TriggerOsc_(result.start, result.tick, 0);
    return result;
}

void SteppingShowControl::NotifyNewChangeLog()
{
    ShowControl::NotifyNewChangeLog();
    if (reloadObserver_)
        reloadObserver_();
}

uint32_t SteppingShowControl::GetTicksPerStep_()
{
    const vell_midi::SongData* song = songData_;
    // Integer division: 480 ticks per quarter note give steps of 20 ticks. Without a loaded song
    // the step is 0.
    return song == nullptr ? 0 : song->GetTicksPerQuarterNote() / kClocksPerQuarter;
}
