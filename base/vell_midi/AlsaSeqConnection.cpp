/*
 * Receives MIDI from one sequencer port on a thread of its own. The constructor opens the handle,
 * port, subscription, decoder and wake-up pipe in that order, and starts the thread last, since
 * Run_ uses what they set up. The thread sleeps in poll until an event or the pipe wakes it, then
 * drains the input queue and calls callback_ on that same thread. On the way out the thread is
 * joined before Release_ frees what it was using.
 */
#include "AlsaSeqConnection.h"

#include "pcm/AlsaLog.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace vell_midi {
namespace {

// Channel messages are 3 bytes; longer system exclusive is dropped anyway.
constexpr size_t kDecodeBufferSize = 256;

void Check(int result, const std::string& what)
{
    // ALSA calls return a negative error code on failure; zero and above, such as a port number,
    // count as success.
    if (result < 0)
        throw std::runtime_error("MIDI input: " + what + " (" + snd_strerror(result) + ")");
}

} // namespace

AlsaSeqConnection::AlsaSeqConnection(int client, int port, MidiInputBackend::MessageCallback callback)
    : callback_(std::move(callback))
{
    try {
        Open_(client, port);
        thread_ = std::make_unique<sys::WorkerThread>(
            "midi_input", sys::WorkerThread::Priority::Normal, [this](const sys::StopToken& stop) { Run_(stop); },
            [this] { Wake_(); });
    } catch (...) {
        // No destructor runs for an object whose constructor threw, so whatever Open_ had already
        // made is freed here.
        Release_();
        throw;
    }
}

AlsaSeqConnection::~AlsaSeqConnection()
{
    thread_.reset();
    Release_();
}

void AlsaSeqConnection::Open_(int client, int port)
{
    pcm::InstallAlsaLogHandler();
    // Nonblocking, so that reading an empty queue returns -EAGAIN and Run_ goes back to poll
    // instead of hanging where the pipe cannot reach it.
    Check(snd_seq_open(&seq_, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK), "cannot open the ALSA sequencer");
    Check(snd_seq_set_client_name(seq_, "tessaly2"), "cannot name the sequencer client");
    const int ownPort = snd_seq_create_simple_port(seq_, "MIDI input", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    Check(ownPort, "cannot create an input port");
    Check(snd_seq_connect_from(seq_, ownPort, client, port),
          "cannot subscribe to " + std::to_string(client) + ":" + std::to_string(port));
    Check(snd_midi_event_new(kDecodeBufferSize, &decoder_), "cannot make a MIDI event decoder");
    // Every message with its own status byte, as the dispatcher expects.
    snd_midi_event_no_status(decoder_, 1);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error(std::string("MIDI input: cannot make a pipe (") + std::strerror(errno) + ")");
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
}

// Works on a half-opened object: null and -1 mark what was not made or is already freed.
void AlsaSeqConnection::Release_()
{
    if (decoder_ != nullptr)
        snd_midi_event_free(decoder_);
    if (seq_ != nullptr)
        snd_seq_close(seq_);
    if (wakeRead_ >= 0)
        close(wakeRead_);
    if (wakeWrite_ >= 0)
        close(wakeWrite_);
    decoder_ = nullptr;
    seq_ = nullptr;
    wakeRead_ = wakeWrite_ = -1;
}

void AlsaSeqConnection::Run_(const sys::StopToken& stop)
{
    const int count = snd_seq_poll_descriptors_count(seq_, POLLIN);
    // Slot 0 is the pipe; the sequencer's own descriptors follow from slot 1.
    std::vector<pollfd> descriptors(static_cast<size_t>(count) + 1);
    descriptors[0] = {wakeRead_, POLLIN, 0};
    snd_seq_poll_descriptors(seq_, descriptors.data() + 1, static_cast<unsigned>(count), POLLIN);
    unsigned char bytes[kDecodeBufferSize];
    while (!stop.StopRequested()) {
        if (poll(descriptors.data(), descriptors.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error(std::string("MIDI input: poll failed (") + std::strerror(errno) + ")");
        }
        // The byte is never read, so the pipe stays readable and poll returns at once until the
        // loop sees the stop request.
        if (descriptors[0].revents != 0)
            continue; // woken to stop
        snd_seq_event_t* event = nullptr;
        int left = 0;
        // -ENOSPC: the queue overran and events were lost; the rest is still read.
        while ((left = snd_seq_event_input(seq_, &event)) >= 0 || left == -ENOSPC) {
            if (left == -ENOSPC)
                continue;
            const long size = snd_midi_event_decode(decoder_, bytes, sizeof bytes, event);
            // Events that are no MIDI message, such as a port notice, give a negative size and are
            // skipped.
            if (size > 0)
                callback_(bytes, static_cast<size_t>(size));
        }
    }
}

void AlsaSeqConnection::Wake_()
{
    const char byte = 1;
    // Only ever one wake-up; a full pipe would already wake the thread.
    [[maybe_unused]] const ssize_t written = write(wakeWrite_, &byte, 1);
}

} // namespace vell_midi
