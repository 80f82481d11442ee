#pragma once

#include "vell_midi/Sink.h"

#include <cstdint>
#include <mutex>
#include <ostream>
#include <vector>

namespace vell_midi {

// The destination for tests and tools: keeps every message with the time it
// was sent (and the time it was due) in memory.
class Recorder final : public Sink {
public:
    struct Message {
        int64_t time = 0;
        int64_t due = 0;
        std::vector<uint8_t> bytes;
    };

    void Send(const uint8_t* bytes, std::size_t size, int64_t dueTime) override;
    void Close() override {}

    std::vector<Message> GetMessages() const;
    void Clear();

    // One line "<microseconds> <hex bytes>" per message, for example "100000 90 3C 64".
    void DumpText(std::ostream& out) const;
    // Lines "<due microseconds> <sent microseconds> <hex bytes>", both counted from origin:
    // a play in real time logs the times the music gave, and when the sending thread
    // woke, which shows a message the machine held up.
    void DumpDueTimes(std::ostream& out, int64_t origin) const;

private:
    static void DumpLine(std::ostream& out, const std::vector<int64_t>& times, const std::vector<uint8_t>& bytes);

    mutable std::mutex mutex_;
    std::vector<Message> messages_;
};

}  // namespace vell_midi
