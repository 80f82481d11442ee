#pragma once

#include "vell_midi/Sink.h"

#include <string>

typedef struct _snd_seq snd_seq_t;
typedef struct snd_midi_event snd_midi_event_t;

namespace vell_midi {

// Sends each message at once to one ALSA sequencer port, through a port of
// our own connected to it.
class AlsaSeqSink final : public Sink {
public:
    // Throws std::runtime_error naming the port when it cannot be reached.
    AlsaSeqSink(int client, int port);
    ~AlsaSeqSink() override;

    void Send(const uint8_t* bytes, std::size_t size, int64_t dueTime) override;
    void Close() override;

private:
    snd_seq_t* seq_ = nullptr;
    snd_midi_event_t* encoder_ = nullptr;
    int ownPort_ = -1;
};

}  // namespace vell_midi
