#pragma once

#include "vell_midi/MidiInputBackend.h"

#include "sys/WorkerThread.h"

#include <alsa/asoundlib.h>

#include <memory>

namespace vell_midi {

// One source of the ALSA sequencer subscribed to a port of a client of our own. A
// thread "midi_input" waits for its events and hands each, decoded to MIDI bytes, to
// the callback; closing wakes it through a pipe and joins it.
class AlsaSeqConnection : public MidiInputConnection {
public:
    // Throws std::runtime_error when the sequencer or the source cannot be opened.
    AlsaSeqConnection(int client, int port, MidiInputBackend::MessageCallback callback);
    ~AlsaSeqConnection() override;
    AlsaSeqConnection(const AlsaSeqConnection&) = delete;
    AlsaSeqConnection& operator=(const AlsaSeqConnection&) = delete;

private:
    void Open_(int client, int port);
    void Release_();
    void Run_(const sys::StopToken& stop);
    void Wake_();

    MidiInputBackend::MessageCallback callback_;
    snd_seq_t* seq_ = nullptr;
    snd_midi_event_t* decoder_ = nullptr;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::unique_ptr<sys::WorkerThread> thread_; // stopped before everything above goes
};

} // namespace vell_midi
