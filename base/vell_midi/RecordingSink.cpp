/*
 * Hands each message to a recorder first and then to the target sink; click messages are recorded
 * as percussion but played as they came.
 */
#include "RecordingSink.h"

#include <algorithm>
#include <array>

namespace vell_midi {
namespace {

constexpr std::size_t kMostBytes = 3;  // a channel message
constexpr uint8_t kPercussionChannel = 9;

}  // namespace

void RecordingSink::Send(const uint8_t* bytes, std::size_t size, int64_t dueTime)
{
    recorder_->Send(bytes, size, dueTime);
    target_->Send(bytes, size, dueTime);
}

void RecordingSink::SendClick(const uint8_t* bytes, std::size_t size, int64_t dueTime)
{
    // Also protects the three-byte copy below; a refused message reaches neither side.
    if (size == 0 || size > kMostBytes)
        return;
    std::array<uint8_t, kMostBytes> recorded{};
    std::copy(bytes, bytes + size, recorded.begin());
    // The kind stays and only the channel changes: 0x93 is recorded as 0x99.
    recorded[0] = static_cast<uint8_t>((recorded[0] & 0xF0) | kPercussionChannel);
    recorder_->Send(recorded.data(), size, dueTime);
    target_->SendClick(bytes, size, dueTime);
}

void RecordingSink::Close()
{
    target_->Close();
}

}  // namespace vell_midi
