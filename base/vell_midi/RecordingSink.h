#pragma once

#include "vell_midi/Recorder.h"
#include "vell_midi/Sink.h"

#include <memory>

namespace vell_midi {

// A destination that also gives every message to the recorder: a tool logs
// what it plays.
class RecordingSink final : public Sink {
public:
    RecordingSink(std::shared_ptr<Sink> target, std::shared_ptr<Recorder> recorder)
        : target_(std::move(target)), recorder_(std::move(recorder))
    {
    }

    void Send(const uint8_t* bytes, std::size_t size, int64_t dueTime) override;
    void Close() override;
    bool HasClickChannel() const override { return target_->HasClickChannel(); }
    // MIDI bytes have no number for the click's own channel: the recorder keeps its
    // messages on channel 10, where an outside port plays the click.
    void SendClick(const uint8_t* bytes, std::size_t size, int64_t dueTime) override;

private:
    std::shared_ptr<Sink> target_;
    std::shared_ptr<Recorder> recorder_;
};

}  // namespace vell_midi
