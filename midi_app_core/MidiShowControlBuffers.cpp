// The buffers of the MIDI flow control: the advance by one clock, the fill, the caesura stop.
#include "midi_app_core/MidiShowControl.h"

#include "kit/LockReference.h"

#include <algorithm>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

namespace {

int8_t ToInt8(int value)
{
    return static_cast<int8_t>(
        std::clamp(value, static_cast<int>(std::numeric_limits<int8_t>::min()),
                   static_cast<int>(std::numeric_limits<int8_t>::max())));
}

} // namespace

// The song's end ends the advance as a loop's end does, wherever the clocks fall: the
// buffer plays the ticks up to it and no further. An advance that has played ticks
// returns true even where a step after them finds the end.
bool MidiShowControl::AdvanceClock(unsigned step)
{
    ProcessLoopEventsAtCurrentTickIndex();
    FlowLock lock(flowLock_);
    vell_midi::HowToPlayWithMidiClock& model = GetHowToPlayWithMidiClock();
    const uint32_t end = GetEndTickIndex();
    if (AtSongEnd_(end))
        return false;
    AdvanceSpan span = LimitAdvanceToLoopEnd(lock, step == 0 ? ticksPerClock_ : step);
    if (AtSongEnd_(end))
        return false; // a fermata let go into a jump past the end
    span.stop = std::min(span.stop, end);

    const uint32_t from = tickIndex_;
    lock.unlock();
    FindNextControlEventOnAdvance(from, span.stop);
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
        AdvanceClock(span.target - found.tickIndex);
        return true;
    }
    tickIndex_ = span.stop;
    model.AdvanceToTickIndex(span.stop);
    if (span.stop == span.target)
        return true;
    // A loop or the song ends here, between two clock ticks: the clock goes on from the
    // loop's start, or past it, or ends with the song.
    lock.unlock();
    AdvanceClock(span.target - span.stop);
    return true;
}

// The caller holds flowLock_. At or past the end the song stays at its end.
bool MidiShowControl::AtSongEnd_(uint32_t end)
{
    if (tickIndex_ < end)
        return false;
    tickIndex_ = end;
    return true;
}

void MidiShowControl::FillMidiBuffer(vell_midi::MidiBuffer& buffer)
{
    if (ShouldStopForCaesura())
        return;
    FlowLock lock(flowLock_);
    if (currentStream_ == nullptr)
        return; // no song loaded: no data
    // The jumps that the advance meets on this thread end the buffer's spans.
    fill_.emplace(BufferFill_{&buffer, std::this_thread::get_id(), currentStream_, BufferSpans(tickIndex_)});
    struct EndFill {
        MidiShowControl& control;
        ~EndFill()
        {
            FlowLock held(control.flowLock_);
            control.fill_.reset();
        }
    } endFill{*this};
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
        // The next song is loaded: the buffer plays it from its start.
        lock.lock();
        fill_->stream = currentStream_;
        fill_->spans = BufferSpans(tickIndex_);
        lock.unlock();
        AdvanceClock(0);
        attacca = true;
    }

    // The output stops after the buffer that ends at a caesura that has just become
    // pending: this one when it holds music before the caesura, else the one before.
    // Only a buffer that is empty so far goes on past the caesura, for the clock to
    // hold in conductor mode; outside it the output never plays it.
    bool neverPlayed = false;
    if (HasPendingCaesura()) {
        lock.lock();
        const bool emptySoFar = fill_->spans.IsEmpty(tickIndex_);
        caesuraStopTickIndex_ = emptySoFar ? lastBufferTickIndex_ : fill_->spans.GetStart();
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
    const uint32_t tick = tickIndex_;
    PutSpan_(tick, attacca);
    ClearJump();
    BufferSpans& spans = fill_->spans;
    spans.End(tick, ClockTimes_());
    const uint32_t start = spans.GetStart();
    Stamp_(buffer, start, spans.GetClockTime());
    spans.PutPaces(buffer);
    if (spans.GetTickCount() > 0 && spans.GetTickCount() < ticksPerClock_)
        buffer.SetTickCount(spans.GetTickCount());
    lastBufferTickIndex_ = start;
    const std::vector<std::pair<uint32_t, uint32_t>> played = spans.GetEndedSpans();
    lock.unlock();
    DoExtraBufferSettings_(buffer);
    // The spans are half open, so consecutive buffers hand over every OSC event once; a
    // buffer that is never played leaves its events to the one filled after the stop.
    if (triggerOscEvents_ && !neverPlayed) {
        for (const auto& [from, to] : played)
            TriggerOsc_(from, to, 0);
    }
    buffer.SetHasData(true);
}

// The stream locks itself and calls nothing outside, so it is read with flowLock_ held,
// as it is moved at a jump: the span can then end at any jump the fill meets.
void MidiShowControl::PutSpan_(uint32_t tick, bool attacca)
{
    BufferFill_& fill = *fill_;
    const bool firstSpan = fill.spans.IsFirstSpan();
    vell_midi::MidiBuffer later; // a span after a jump inside the buffer, on the song's ticks
    vell_midi::MidiBuffer& into = firstSpan ? *fill.buffer : later;
    vell_midi::MidiStream& stream = *fill.stream;
    const std::pair<int, int> transposition = GetHowToPlayWithMidiClock().GetTranspositionPair();
    const int8_t first = ToInt8(transposition.first);
    const int8_t second = ToInt8(transposition.second);
    if (attacca)
        stream.EnqueueAttacca(tick, first, into);
    else if (fill.buffer->GetIsFirstBuffer() && firstSpan)
        stream.EnqueueInitialEvents(tick, second, into);
    else if (userControls_.GetTranspositionChanged())
        stream.EnqueueEvents(tick, first, into, true);
    else if (first == second && !jump_)
        stream.EnqueueEvents(tick, first, into, false);
    else
        stream.EnqueueEventsWithPersistence(tick, first, second, into, jump_);
    EnqueueClicks_(tick, into);
    if (!firstSpan)
        fill.spans.Append(later, *fill.buffer);
}

// The stream and the clicks are moved by the jump right after this: what the buffer
// plays up to the jump is taken now.
void MidiShowControl::EndSpanAtJump_(uint32_t target)
{
    if (!fill_ || fill_->thread != std::this_thread::get_id())
        return;
    BufferSpans& spans = fill_->spans;
    const uint32_t tick = tickIndex_;
    if (tick > spans.GetSpanStart() && currentStream_ == fill_->stream)
        PutSpan_(tick, false);
    spans.Jump(tick, target, ClockTimes_());
}

// The last buffer carries the song's end, so that the playhead and the time code stay
// there instead of jumping to the start of an unstamped buffer.
void MidiShowControl::FinishLastBuffer_(vell_midi::MidiBuffer& buffer, FlowLock& lock)
{
    Stamp_(buffer, tickIndex_, ClockTimeAt_(tickIndex_));
    lock.unlock();
    buffer.SetIsLastBuffer(true);
    buffer.SetHasData(true);
}

// Each buffer carries its own seconds per clock, which the output sets as the buffer
// plays: the clock that plays the buffer lasts that long.
void MidiShowControl::Stamp_(vell_midi::MidiBuffer& buffer, uint32_t start, double clockTime)
{
    const vell_midi::HowToPlayWithMidiClock& model = GetHowToPlayWithMidiClock();
    buffer.SetStartTickIndex(start);
    buffer.SetClockNumber(model.GetClockNumberAtTickIndex(start));
    buffer.SetClocksPerClick(model.GetClocksPerClickAtTickIndex(start));
    const std::pair<double, double> seconds = GetTimeCodeSecondsPair(start);
    buffer.SetTimeCodeSeconds(seconds.first);
    buffer.SetNextTimeCodeSeconds(seconds.second);
    buffer.SetClockTime(clockTime);
}

double MidiShowControl::ClockTimeAt_(uint32_t tick)
{
    return GetHowToPlayWithMidiClock().GetCaesuraResumeParams(tick).first;
}

BufferSpans::ClockTimeAt MidiShowControl::ClockTimes_()
{
    return [this](uint32_t tick) { return ClockTimeAt_(tick); };
}

void MidiShowControl::DoExtraBufferSettings_(vell_midi::MidiBuffer&) {}

void MidiShowControl::EnqueueClicks_(uint32_t, vell_midi::MidiBuffer&) {}

void MidiShowControl::SeekClicks_(uint32_t) {}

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
