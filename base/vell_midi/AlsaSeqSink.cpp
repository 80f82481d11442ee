/*
 * Turns raw MIDI bytes into sequencer events and sends them on without queueing. The constructor
 * runs its ALSA steps as a chain in which a negative code skips the rest and ends in the
 * exception. Close may come early; Send then does nothing.
 */
#include "AlsaSeqSink.h"

#include "pcm/AlsaLog.h"

#include <alsa/asoundlib.h>

#include <stdexcept>
#include <string>

namespace vell_midi {

AlsaSeqSink::AlsaSeqSink(int client, int port)
{
    pcm::InstallAlsaLogHandler();
    const std::string target = "alsa:" + std::to_string(client) + ":" + std::to_string(port);
    int error = snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, 0);
    if (error >= 0) {
        snd_seq_set_client_name(seq_, "tessaly2");
        // A port number is zero or more, so the same value also serves as the success code.
        error = ownPort_ = snd_seq_create_simple_port(seq_, "MIDI out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    }
    if (error >= 0)
        error = snd_seq_connect_to(seq_, ownPort_, client, port);
    if (error >= 0)
        error = snd_midi_event_new(16, &encoder_);
    if (error < 0) {
        // The destructor will not run after the throw.
        Close();
        throw std::runtime_error("MIDI output: cannot connect to " + target + ": " + snd_strerror(error));
    }
}

AlsaSeqSink::~AlsaSeqSink()
{
    Close();
}

void AlsaSeqSink::Send(const uint8_t* bytes, std::size_t size, int64_t)
{
    if (seq_ == nullptr)
        return;
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    // Drops bytes left from an earlier incomplete message, which would otherwise join this one.
    snd_midi_event_reset_encode(encoder_);
    if (snd_midi_event_encode(encoder_, bytes, static_cast<long>(size), &event) <= 0 ||
        event.type == SND_SEQ_EVENT_NONE)
        return;
    snd_seq_ev_set_source(&event, ownPort_);
    // Addressed to the port's subscribers, among them the one the constructor connected.
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    snd_seq_event_output_direct(seq_, &event);
}

void AlsaSeqSink::Close()
{
    if (encoder_ != nullptr)
        snd_midi_event_free(encoder_);
    encoder_ = nullptr;
    if (seq_ != nullptr)
        snd_seq_close(seq_);
    // The nulls let the destructor call this again after an early Close.
    seq_ = nullptr;
}

}  // namespace vell_midi
