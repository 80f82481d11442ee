/*
 * Shares a locked pointer to the clock, which the destructor clears so that holders find null.
 */
#include "vell_midi/MidiClock.h"

namespace vell_midi {

MidiClock::MidiClock() : link_(std::make_shared<Link>())
{
    link_->clock = this;
}

MidiClock::~MidiClock()
{
    DetachOutputs_();
}

void MidiClock::DetachOutputs_()
{
    std::lock_guard<std::mutex> lock(link_->mutex);
    link_->clock = nullptr;
}

}  // namespace vell_midi
