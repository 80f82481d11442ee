/*
 * Keeps each message sent to it in memory with its arrival and due times, and prints them as lines
 * of times followed by hex bytes.
 */
#include "vell_midi/Recorder.h"

#include "vell_midi/TimeSource.h"

#include <cstdio>

namespace vell_midi {

void Recorder::Send(const uint8_t* bytes, std::size_t size, int64_t dueTime)
{
    // Taken before the lock, so that waiting for another thread does not delay the recorded time.
    Message message{GetTimeSource().Now(), dueTime, std::vector<uint8_t>(bytes, bytes + size)};
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(std::move(message));
}

std::vector<Recorder::Message> Recorder::GetMessages() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

void Recorder::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
}

void Recorder::DumpLine(std::ostream& out, const std::vector<int64_t>& times, const std::vector<uint8_t>& bytes)
{
    // The division drops the fraction toward zero: 1999 prints as 1.
    for (size_t i = 0; i < times.size(); ++i)
        out << (i == 0 ? "" : " ") << times[i] / 1000;
    for (uint8_t byte : bytes) {
        // Room for a space, two digits and the terminator.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", byte);
        out << hex;
    }
    out << '\n';
}

void Recorder::DumpText(std::ostream& out) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Message& message : messages_)
        DumpLine(out, {message.time}, message.bytes);
}

// Both times are printed relative to origin, the due time first.
void Recorder::DumpDueTimes(std::ostream& out, int64_t origin) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Message& message : messages_)
        DumpLine(out, {message.due - origin, message.time - origin}, message.bytes);
}

}  // namespace vell_midi
