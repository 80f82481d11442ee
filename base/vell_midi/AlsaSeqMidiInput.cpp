/*
 * Lists the sequencer ports that MIDI can be read from and opens one by its place in that list.
 * Both ListSources and Open go through Sources_, which asks the sequencer anew each time, so an
 * index holds only while the ports stay the same. The handle used for asking is opened on the
 * first call and kept until destruction; a connection opens another of its own.
 */
#include "vell_midi/AlsaSeqMidiInput.h"

#include "AlsaSeqConnection.h"

#include "pcm/AlsaLog.h"

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <stdexcept>

namespace vell_midi {
namespace {

constexpr size_t kMostSources = 256; // indices are one byte

void ReportNoSequencer(int error)
{
    static std::atomic<bool> reported{false};
    // exchange gives the old value, so of several threads only the first prints.
    if (!reported.exchange(true))
        std::cerr << std::string("MIDI input: no ALSA sequencer (") + snd_strerror(error) + ")\n" << std::flush;
}

} // namespace

AlsaSeqMidiInput::~AlsaSeqMidiInput()
{
    if (seq_ != nullptr)
        snd_seq_close(seq_);
}

std::vector<MidiEndPoint> AlsaSeqMidiInput::ListSources()
{
    std::vector<MidiEndPoint> list;
    for (const Source& source : Sources_()) {
        const std::string id = "alsa:" + std::to_string(source.client) + ":" + std::to_string(source.port);
        // The size before the push is the new entry's index; Sources_ stops at 256 entries, so it
        // runs from 0 to 255 and fits the byte.
        list.push_back({static_cast<uint8_t>(list.size()), source.name, id});
    }
    return list;
}

std::unique_ptr<MidiInputConnection> AlsaSeqMidiInput::Open(uint8_t index, MessageCallback callback)
{
    const std::vector<Source> sources = Sources_();
    if (index >= sources.size())
        throw std::out_of_range("There is no MIDI source " + std::to_string(index) + ".");
    return std::make_unique<AlsaSeqConnection>(sources[index].client, sources[index].port, std::move(callback));
}

std::vector<AlsaSeqMidiInput::Source> AlsaSeqMidiInput::Sources_()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!opened_) {
        // Set before the attempt: a failed open is not tried again, and later calls return an
        // empty list.
        opened_ = true;
        pcm::InstallAlsaLogHandler();
        const int error = snd_seq_open(&seq_, "default", SND_SEQ_OPEN_INPUT, 0);
        if (error < 0) {
            seq_ = nullptr;
            ReportNoSequencer(error);
        }
    }
    std::vector<Source> sources;
    if (seq_ == nullptr)
        return sources;

    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    const unsigned wanted = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
    // -1 starts before the first client; each query steps to the next and turns negative after the
    // last.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq_, client) >= 0 && sources.size() < kMostSources) {
        const int id = snd_seq_client_info_get_client(client);
        // Leaves out the system's own client and every client of this process: this
        // listing, our input connections and the MIDI output.
        if (id == SND_SEQ_CLIENT_SYSTEM || snd_seq_client_info_get_pid(client) == getpid())
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq_, port) >= 0 && sources.size() < kMostSources) {
            // Both flags are needed: readable, and open to subscription, which is how
            // AlsaSeqConnection attaches.
            if ((snd_seq_port_info_get_capability(port) & wanted) == wanted)
                sources.push_back({id, snd_seq_port_info_get_port(port), snd_seq_port_info_get_name(port)});
        }
    }
    return sources;
}

} // namespace vell_midi
