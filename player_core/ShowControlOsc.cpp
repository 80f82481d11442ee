// OSC events and the OSC callback of the flow control.
#include "player_core/ShowControl.h"

#include "player_core/InitializingOscCallback.h"

#include "vell_core/VellLogException.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

// The program's callback runs on the output thread: nothing it throws may leave there,
// and the events after it must still go out.
void HandOver(vell::PlayerOscCallback& callback, const CL::Osc& event, unsigned delay)
{
    try {
        callback.EnqueueOscEvent(event, delay);
    } catch (const std::exception& e) {
        VellLogException(e.what(), "show_control_osc", __LINE__);
    } catch (...) {
        VellLogException("Unknown exception.", "show_control_osc", __LINE__);
    }
}

} // namespace

void ShowControl::SetOscCallback(std::shared_ptr<vell::PlayerOscCallback> callback)
{
    if (!callback)
        throw std::invalid_argument("SetOscCallback needs a callback");
    std::shared_ptr<vell::PlayerOscCallback> old;
    {
        std::lock_guard<std::mutex> lock(oscMutex_);
        old = std::move(oscCallback_);
        oscCallback_ = callback;
        // Events that playback passed before the program's callback came are not lost.
        if (const auto* placeholder = dynamic_cast<const InitializingOscCallback*>(old.get())) {
            for (const InitializingOscCallback::QueuedEvent& queued : placeholder->GetQueue())
                HandOver(*callback, queued.first, queued.second);
        }
    }
}

std::shared_ptr<vell::PlayerOscCallback> ShowControl::GetOscCallback()
{
    std::lock_guard<std::mutex> lock(oscMutex_);
    return oscCallback_;
}

void ShowControl::TriggerOsc_(uint32_t from, uint32_t to, int delay)
{
    ExpectFlowLockReleased_();
    if (from >= to)
        return;
    std::lock_guard<std::mutex> lock(oscMutex_);
    if (!oscCallback_)
        return;
    auto event = std::lower_bound(oscEvents_.begin(), oscEvents_.end(), from,
                                  [](const CL::Osc& osc, uint32_t tick) { return osc.abs_time() < tick; });
    for (; event != oscEvents_.end() && event->abs_time() < to; ++event)
        HandOver(*oscCallback_, *event, static_cast<unsigned>(delay));
}

void ShowControl::BuildOscEventStructures_(const CL::SongLog& songLog)
{
    std::vector<CL::Osc> events(songLog.GetOscs().begin(), songLog.GetOscs().end());
    std::stable_sort(events.begin(), events.end(),
                     [](const CL::Osc& a, const CL::Osc& b) { return a.abs_time() < b.abs_time(); });
    std::lock_guard<std::mutex> lock(oscMutex_);
    oscEvents_.swap(events);
}
