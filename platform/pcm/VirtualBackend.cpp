/*
 * Takes the place of hardware by counting the periods written and passing their samples to a
 * WavWriter when a capture path is set.
 */
#include "VirtualBackend.h"

#include <cerrno>

namespace pcm {

VirtualBackend::~VirtualBackend()
{
    Close();
}

Result VirtualBackend::Configure(const Format& format)
{
    if (!state_ || state_->options.capturePath.empty())
        return 0;
    if (!capture_.IsOpen())
        return capture_.Open(state_->options.capturePath, format);
    const Format& recorded = capture_.GetFormat();
    // One capture file holds one format.
    return recorded.rate == format.rate && recorded.channels == format.channels ? 0 : -EINVAL;
}

Result VirtualBackend::Write(const int16_t* frames, uint32_t count)
{
    if (!state_)
        return 0;
    ++state_->periodsConsumed;
    return capture_.IsOpen() ? capture_.Append(frames, count) : 0;
}

Result VirtualBackend::Close()
{
    // The destructor calls Close again; only the first call may clear the open flag and report the
    // capture's result.
    if (closed_)
        return 0;
    closed_ = true;
    const Result result = capture_.Close();
    // The name becomes free to configure only after its capture file is finished.
    if (state_) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->open = false;
    }
    return result;
}

void VirtualBackend::ReportUnderrun()
{
    if (state_)
        ++state_->underruns;
}

}  // namespace pcm
