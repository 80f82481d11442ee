#include "RecordingSink.h"

namespace vell_midi {

void RecordingSink::Send(const uint8_t* bytes, std::size_t size, int64_t dueTime)
{
    recorder_->Send(bytes, size, dueTime);
    target_->Send(bytes, size, dueTime);
}

void RecordingSink::Close()
{
    target_->Close();
}

}  // namespace vell_midi
