#pragma once

#include "vell_midi/MidiInputBackend.h"

#include "vell_core/DeliveryTracker.h"

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace vell_midi {

// A MIDI input for tests: the test names its sources and injects raw bytes into one.
// Delivery runs on the injecting thread, so tests stay deterministic.
class VirtualMidiInput : public MidiInputBackend {
public:
    // Sources are listed in the order added, with the id "virtual:<name>".
    void AddSource(const std::string& name);
    // Runs the callback of every connection open on the named source with bytes;
    // std::out_of_range when no source has that name.
    void Inject(const std::string& sourceName, const std::vector<uint8_t>& bytes);
    void Inject(const std::string& sourceName, std::initializer_list<uint8_t> bytes)
    {
        Inject(sourceName, std::vector<uint8_t>(bytes));
    }

    std::vector<MidiEndPoint> ListSources() override;
    std::unique_ptr<MidiInputConnection> Open(uint8_t index, MessageCallback callback) override;

private:
    class Connection;
    struct Listener {
        const Connection* connection;
        uint64_t serial; // addresses may be reused, serials are not
        size_t source;
        MessageCallback callback;
    };

    void Close_(const Connection* connection);

    std::mutex mutex_;
    std::vector<std::string> sources_;
    std::vector<Listener> listeners_;
    uint64_t lastSerial_ = 0;
    notify::DeliveryTracker deliveries_;
};

} // namespace vell_midi
