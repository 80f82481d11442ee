#pragma once

#include "vell_midi/MidiInputBackend.h"

#include <mutex>
#include <string>
#include <vector>

typedef struct _snd_seq snd_seq_t;

namespace vell_midi {

// MIDI input from the ALSA sequencer: the sources are the readable ports of other
// programs. The sequencer is opened on first use, not when the backend is made; where
// it cannot be opened (as on machines without sound hardware) there are no sources and
// one line on standard error says why, once per process.
class AlsaSeqMidiInput : public MidiInputBackend {
public:
    AlsaSeqMidiInput() = default;
    ~AlsaSeqMidiInput() override;
    AlsaSeqMidiInput(const AlsaSeqMidiInput&) = delete;
    AlsaSeqMidiInput& operator=(const AlsaSeqMidiInput&) = delete;

    std::vector<MidiEndPoint> ListSources() override;
    // Subscribes a port of our own to the source; its messages arrive on a thread
    // "midi_input".
    std::unique_ptr<MidiInputConnection> Open(uint8_t index, MessageCallback callback) override;

private:
    struct Source {
        int client;
        int port;
        std::string name;
    };

    std::vector<Source> Sources_();

    std::mutex mutex_;
    bool opened_ = false; // an attempt was made
    snd_seq_t* seq_ = nullptr;
};

} // namespace vell_midi
