/*
 * Asks the sequencer for its clients and their ports through a handle opened and closed within the
 * call, so each call sees the ports of that moment. An empty list means a sequencer without
 * suitable ports, which a caller can tell from no sequencer at all.
 */
#include "AlsaSequencer.h"

#include "pcm/AlsaLog.h"

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <string>

namespace vell_midi {

std::optional<std::vector<AlsaSequencer::Port>> AlsaSequencer::WritablePorts()
{
    pcm::InstallAlsaLogHandler();
    snd_seq_t* seq = nullptr;
    const int error = snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0);
    if (error < 0) {
        static std::atomic<bool> reported{false};
        if (!reported.exchange(true))
            std::cerr << std::string("MIDI output: no ALSA sequencer (") + snd_strerror(error) +
                    "); the built-in synthesizer is the only MIDI destination\n"
                      << std::flush;
        return std::nullopt;
    }
    std::vector<Port> ports;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        // Without the pid test our own input ports would be listed too: AlsaSeqConnection makes
        // them with exactly the two flags wanted here.
        if (id == SND_SEQ_CLIENT_SYSTEM || snd_seq_client_info_get_pid(client) == getpid())
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            // One flag alone is not enough; comparing with wanted rather than with zero demands
            // both.
            if ((snd_seq_port_info_get_capability(port) & wanted) == wanted)
                ports.push_back({id, snd_seq_port_info_get_port(port), snd_seq_port_info_get_name(port)});
        }
    }
    // The names were copied into ports, so nothing in it depends on the handle.
    snd_seq_close(seq);
    return ports;
}

}  // namespace vell_midi
