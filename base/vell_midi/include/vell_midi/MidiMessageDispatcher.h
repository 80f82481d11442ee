#pragma once

#include "vell_midi/ChannelMessage.h"
#include "vell_midi/MidiInputBackend.h"

#include "vell_core/DeliveryTracker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vell_midi {

// The connected MIDI input: one source of the process's MIDI input backend at a time,
// whose complete channel messages go to one handler on the input's thread.
class MidiMessageDispatcher {
public:
    using MessageHandler = std::function<void(const ChannelMessage& message)>;

    // Takes the process's backend as it is now (GetMidiInputBackend).
    MidiMessageDispatcher();
    // Disconnects.
    ~MidiMessageDispatcher();
    MidiMessageDispatcher(const MidiMessageDispatcher&) = delete;
    MidiMessageDispatcher& operator=(const MidiMessageDispatcher&) = delete;

    // Replaces the handler (empty: none). Returns once a handler call running on
    // another thread has returned. An exception from the handler is logged.
    void SetMessageHandler(MessageHandler handler);

    bool GetIsConnected() const;
    // The index of the source connected last.
    uint8_t GetPortIndex() const;
    // Connects the source at index in place of the one connected; throws
    // std::out_of_range when there is none, and the connection stays as it was.
    void ConnectByIndex(uint8_t index);
    // Afterwards no handler call starts; returns once a handler call running on
    // another thread has returned (one running on the calling thread is not waited
    // for). Must not be called holding a lock that the handler takes.
    void Disconnect();

private:
    void Deliver_(uint64_t generation, const uint8_t* bytes, size_t size);
    // Closing a connection from inside its own callback would wait for itself: such
    // a connection is kept and closed by the next call from outside a handler.
    void Retire_(std::unique_ptr<MidiInputConnection> connection, std::unique_lock<std::mutex>& lock);
    bool InHandlerOnThisThread_() const;

    const std::shared_ptr<MidiInputBackend> backend_;
    mutable std::mutex mutex_;
    std::shared_ptr<const MessageHandler> handler_;
    std::unique_ptr<MidiInputConnection> connection_;
    std::vector<std::unique_ptr<MidiInputConnection>> retired_;
    uint64_t generation_ = 0;     // of the connection that delivers; 0: none
    uint64_t lastGeneration_ = 0; // the last one given out
    uint8_t portIndex_ = 0;
    notify::DeliveryTracker deliveries_;
};

} // namespace vell_midi
