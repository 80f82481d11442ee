// The buffers of the MIDI flow control: the advance by one clock, the fill, the caesura stop.
#include "midi_app_core/MidiShowControl.h"

#include "kit/LockReference.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr unsigned char kFermata = 'M';

int8_t ToInt8(int value)
{
    return static_cast<int8_t>(
        std::clamp(value, static_cast<int>(std::numeric_limits<int8_t>::min()),
                   static_cast<int>(std::numeric_limits<int8_t>::max())));
}

} // namespace

bool MidiShowControl::AdvanceClock(unsigned step)
{
    ProcessLoopEventsAtCurrentTickIndex();
    FlowLock lock(flowLock_);
    vell_midi::HowToPlayWithMidiClock& model = GetHowToPlayWithMidiClock();
    const uint32_t end = GetEndTickIndex();
    if (tickIndex_ >= end) {
        tickIndex_ = model.GetNextClockTickIndex(end).second;
        return false;
    }
    const unsigned advance = step == 0 ? ticksPerClock_ : step;
    uint32_t target = tickIndex_ + advance;
    if (!loopEvents_.IsEmpty()) {
        const LoopEvent loop = loopEvents_.GetFirstLoopEvent();
        if (loop.end != tickIndex_ && loop.end < target) {
            bool letGo = loop.type == kFermata;
            if (!letGo) {
                const std::pair<bool, uint32_t> next = model.GetNextClockTickIndex(loop.end);
                if (next.first) {
                    tickIndex_ = model.GetNextClockTickIndex(tickIndex_).second;
                    letGo = true;
                } else {
                    MoveLoopEndOntoClock_(next.second);
                }
            }
            if (letGo) {
                lock.unlock();
                DoExpireFermata();
                ProcessLoopEventsAtCurrentTickIndex();
                lock.lock();
                if (jump_)
                    target = tickIndex_ + advance;
            }
        }
    }

    const uint32_t from = tickIndex_;
    lock.unlock();
    FindNextControlEventOnAdvance(from, target);
    lock.lock();
    const FindNextControlEventResult found = result_;
    if (found.caesuraReached) {
        lock.unlock();
        SetTickIndex(ProcessCaesura(from));
        return true;
    }
    if (found.cutReached) {
        FindNextControlEventOnSeek(found.tickIndex, false);
        {
            kit::LockReference held(lock);
            SetJump(found.tickIndex, held, false);
        } // releases the lock
        if (HasPendingCaesura()) {
            SetTickIndex(ProcessCaesura(tickIndex_));
            return true;
        }
        return AdvanceClock(step);
    }
    if (found.loopEventStarted) {
        lock.unlock();
        return AdvanceClock(step);
    }
    if (found.stopEarly) {
        tickIndex_ = found.tickIndex;
        model.AdvanceToTickIndex(found.tickIndex);
        lock.unlock();
        return AdvanceClock(target - found.tickIndex);
    }
    tickIndex_ = target;
    model.AdvanceToTickIndex(target);
    return true;
}

// The first loop now ends on the clock grid. Its jump back enters the loop again, and
// the search puts it in the list once more with its written end; moved onto the grid,
// that copy equals the loop already there, which keeps its count. Changed in place
// instead, the copy would start counting afresh and the loop would never end.
void MidiShowControl::MoveLoopEndOntoClock_(uint32_t end)
{
    LoopEvent moved = loopEvents_.GetFirstLoopEvent();
    moved.end = end;
    LoopEventList rest = loopEvents_;
    rest.RemoveFirstLoopEvent();
    if (rest.GetSize() + 1 == loopEvents_.GetSize()) {
        loopEvents_ = std::move(rest); // the front element was the first loop
        loopEvents_.InsertLoopEvent(moved);
    } else {
        loopEvents_.GetFirstLoopEvent().end = end;
    }
}

void MidiShowControl::FillMidiBuffer(vell_midi::MidiBuffer& buffer)
{
    if (ShouldStopForCaesura())
        return;
    FlowLock lock(flowLock_);
    if (currentStream_ == nullptr)
        return; // no song loaded: no data
    uint32_t start = tickIndex_;
    bool attacca = false;
    lock.unlock();

    if (!AdvanceClock(0)) {
        lock.lock();
        if (!attacca_) {
            FinishLastBuffer_(buffer, lock);
            return;
        }
        const int8_t transposition = ToInt8(GetHowToPlayWithMidiClock().GetTranspositionValue());
        vell_midi::MidiStream* ending = currentStream_;
        lock.unlock();
        ending->AllNotesOff(transposition, buffer);
        if (!attaccaCallback_()) {
            lock.lock();
            FinishLastBuffer_(buffer, lock);
            return;
        }
        AdvanceClock(0); // in the next song, now loaded
        attacca = true;
    }

    // The output stops after the buffer that ends at a caesura that has just become
    // pending: this one when it holds music before the caesura, else the one before.
    // Only a buffer that is empty so far goes on past the caesura, for the clock to
    // hold in conductor mode; outside it the output never plays it.
    bool neverPlayed = false;
    if (HasPendingCaesura()) {
        lock.lock();
        const uint32_t bufferStart = jump_ ? GetLastJumpTargetTickIndex() : start;
        const bool emptySoFar = bufferStart == tickIndex_;
        caesuraStopTickIndex_ = emptySoFar ? lastBufferTickIndex_ : bufferStart;
        lock.unlock();
        if (emptySoFar) {
            if (!AdvanceClock(0)) {
                lock.lock();
                FinishLastBuffer_(buffer, lock);
                return;
            }
            neverPlayed = !GetConductorMode();
        }
    }

    lock.lock();
    const bool jump = jump_;
    ClearJump();
    const std::pair<int, int> transposition = GetHowToPlayWithMidiClock().GetTranspositionPair();
    vell_midi::MidiStream& stream = *currentStream_;
    const uint32_t tick = tickIndex_;
    lock.unlock();
    const int8_t first = ToInt8(transposition.first);
    const int8_t second = ToInt8(transposition.second);
    if (attacca)
        stream.EnqueueAttacca(tick, first, buffer);
    else if (buffer.GetIsFirstBuffer())
        stream.EnqueueInitialEvents(tick, second, buffer);
    else if (userControls_.GetTranspositionChanged())
        stream.EnqueueEvents(tick, first, buffer, true);
    else if (first == second && !jump)
        stream.EnqueueEvents(tick, first, buffer, false);
    else
        stream.EnqueueEventsWithPersistence(tick, first, second, buffer, jump);

    lock.lock();
    EnqueueClicks_(tick, buffer);
    if (jump)
        start = GetLastJumpTargetTickIndex(); // the buffer begins at the jump's target
    Stamp_(buffer, start);
    lastBufferTickIndex_ = start;
    lock.unlock();
    DoExtraBufferSettings_(buffer);
    // The span is half open, so consecutive buffers hand over every OSC event once; a
    // buffer that is never played leaves its events to the one filled after the stop.
    if (triggerOscEvents_ && !neverPlayed)
        TriggerOsc_(start, tick, 0);
    buffer.SetHasData(true);
}

// The last buffer carries the song's end, so that the playhead and the time code stay
// there instead of jumping to the start of an unstamped buffer.
void MidiShowControl::FinishLastBuffer_(vell_midi::MidiBuffer& buffer, FlowLock& lock)
{
    Stamp_(buffer, tickIndex_);
    lock.unlock();
    buffer.SetIsLastBuffer(true);
    buffer.SetHasData(true);
}

void MidiShowControl::Stamp_(vell_midi::MidiBuffer& buffer, uint32_t start)
{
    const vell_midi::HowToPlayWithMidiClock& model = GetHowToPlayWithMidiClock();
    buffer.SetStartTickIndex(start);
    buffer.SetClockNumber(model.GetClockNumberAtTickIndex(start));
    buffer.SetClocksPerClick(model.GetClocksPerClickAtTickIndex(start));
    const std::pair<double, double> seconds = GetTimeCodeSecondsPair(start);
    buffer.SetTimeCodeSeconds(seconds.first);
    buffer.SetNextTimeCodeSeconds(seconds.second);
}

void MidiShowControl::DoExtraBufferSettings_(vell_midi::MidiBuffer&) {}

void MidiShowControl::EnqueueClicks_(uint32_t, vell_midi::MidiBuffer&) {}

bool MidiShowControl::CheckCaesura(uint32_t tick)
{
    if (!ShouldStopForCaesura())
        return false;
    FlowLock lock(flowLock_);
    return tick == caesuraStopTickIndex_;
}

bool MidiShowControl::ShouldStopForCaesura()
{
    return !GetConductorMode() && HasPendingCaesura();
}

unsigned MidiShowControl::ProcessCaesura(uint32_t tick)
{
    uint32_t aligned = 0;
    std::pair<double, int> resume;
    {
        FlowLock lock(flowLock_);
        aligned = GetCaesuraTickIndexAlignedWithClock(tick);
        resume = GetHowToPlayWithMidiClock().GetCaesuraResumeParams(tick);
    }
    clock_.SetCaesura(aligned, resume.first, resume.second);
    return aligned;
}
