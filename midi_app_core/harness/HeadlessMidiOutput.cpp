/*
 * Steps a flow control's buffers through a short queue: each step takes the front, tops the queue
 * up, and only then decides what to report. A last buffer ends the filling, so it is at the back
 * of the queue. Once it has played, the queue is empty and the next step primes afresh.
 */
#include "midi_harness/HeadlessMidiOutput.h"

#include "midi_app_core/MidiShowControl.h"

#include <utility>

namespace {

constexpr int kQueuedBuffers = 2;

} // namespace

HeadlessMidiOutput::HeadlessMidiOutput(MidiShowControl& showControl, Listener filled, Listener played)
    : showControl_(showControl), filled_(std::move(filled)), played_(std::move(played))
{
}

void HeadlessMidiOutput::Prime()
{
    queue_.clear();
    for (int i = 0; i < kQueuedBuffers; ++i) {
        Fill_(i == 0);
        if (queue_.back().GetIsLastBuffer())
            break;
    }
}

HeadlessMidiOutput::Played HeadlessMidiOutput::PlayNext()
{
    if (queue_.empty())
        Prime();
    const vell_midi::MidiBuffer front = std::move(queue_.front());
    queue_.pop_front();
    if (front.GetHasData() && played_)
        played_(front);
    if (!front.GetIsLastBuffer() && (queue_.empty() || !queue_.back().GetIsLastBuffer()))
        Fill_(false);
    if (front.GetIsLastBuffer())
        return Played::LastBuffer;
    // With A and B queued, playing A leaves B and C; if A brings the caesura stop, both are
    // dropped and two more filled, five fills in all when none is the last.
    if (front.GetHasData() && showControl_.CheckCaesura(front.GetStartTickIndex())) {
        showControl_.OnCaesuraStop();
        Prime();
        return Played::CaesuraStop;
    }
    return Played::Buffer;
}

void HeadlessMidiOutput::Fill_(bool first)
{
    vell_midi::MidiBuffer buffer;
    buffer.SetIsFirstBuffer(first);
    showControl_.FillMidiBuffer(buffer);
    ++fills_;
    queue_.push_back(buffer);
    if (filled_)
        filled_(queue_.back());
}
