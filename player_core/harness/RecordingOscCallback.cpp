/*
 * Appends each OSC event and its delay to one mutex-guarded list, with a flag for the entry point
 * used, until Take swaps the list out and leaves it empty.
 */
#include "harness/RecordingOscCallback.h"

void RecordingOscCallback::ExecuteEvent(const CL::Osc& event, unsigned delay)
{
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back({event, delay, true});
}

void RecordingOscCallback::EnqueueOscEvent(const CL::Osc& event, unsigned delay)
{
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back({event, delay, false});
}

std::vector<RecordingOscCallback::Record> RecordingOscCallback::Take()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Record> taken;
    taken.swap(records_);
    return taken;
}
