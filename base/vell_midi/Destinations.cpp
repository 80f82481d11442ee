/*
 * Builds the numbered list of MIDI outputs and opens a sink by number. Entries puts the
 * synthesizer first, then the ALSA ports, then the recorder if enabled; List and Open each build
 * it afresh, so an index is good only while the ports and the recorder switch stay unchanged. The
 * two switches are process-wide and can be turned on but not off.
 */
#include "vell_midi/Destinations.h"

#include "AlsaSeqSink.h"
#include "AlsaSequencer.h"
#include "RecordingSink.h"
#include "SynthesizerSink.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace vell_midi {
namespace {

constexpr std::size_t kMostDestinations = 256;  // indices are one byte

std::atomic<bool>& RecorderEnabled()
{
    static std::atomic<bool> enabled{false};
    return enabled;
}

std::atomic<bool>& RecordingAll()
{
    static std::atomic<bool> recording{false};
    return recording;
}

std::shared_ptr<Sink> OpenEntry(const std::string& id, int client, int port)
{
    if (id == "builtin:synth")
        return SynthesizerSink::Open();
    if (id == "recorder")
        return Destinations::GetRecorder();
    // Only ALSA entries reach this line, so the -1 defaults of client and port are not used here.
    return std::make_shared<AlsaSeqSink>(client, port);
}

struct Entry {
    MidiEndPoint endPoint;
    int client = -1;
    int port = -1;
};

std::vector<Entry> Entries()
{
    std::vector<Entry> entries;
    entries.push_back({{0, "Built-in GM Synthesizer", "builtin:synth"}});
    if (const auto ports = AlsaSequencer::WritablePorts()) {
        for (const AlsaSequencer::Port& port : *ports) {
            const std::string id = "alsa:" + std::to_string(port.client) + ":" + std::to_string(port.port);
            entries.push_back({{0, port.name, id}, port.client, port.port});
        }
    }
    if (RecorderEnabled())
        entries.push_back({{0, "Recorder", "recorder"}});
    // Cuts from the end before numbering, so no index wraps past 255.
    if (entries.size() > kMostDestinations)
        entries.resize(kMostDestinations);
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].endPoint.index = static_cast<uint8_t>(i);
    return entries;
}

}  // namespace

std::vector<MidiEndPoint> Destinations::List()
{
    std::vector<MidiEndPoint> list;
    // The entries are a temporary of this call, so their strings can be moved out.
    for (Entry& entry : Entries())
        list.push_back(std::move(entry.endPoint));
    return list;
}

std::shared_ptr<Sink> Destinations::Open(uint8_t index)
{
    const std::vector<Entry> entries = Entries();
    if (index >= entries.size())
        throw std::out_of_range("MIDI output: there is no MIDI destination " + std::to_string(index));
    const Entry& entry = entries[index];
    std::shared_ptr<Sink> sink = OpenEntry(entry.endPoint.id, entry.client, entry.port);
    // The recorder is left bare: wrapped, it would be both the sink and its own recorder.
    if (RecordingAll() && entry.endPoint.id != "recorder")
        return std::make_shared<RecordingSink>(std::move(sink), GetRecorder());
    return sink;
}

void Destinations::EnableRecorder()
{
    RecorderEnabled() = true;
}

void Destinations::RecordEveryDestination()
{
    // Takes effect in Open, so sinks already open stay as they are.
    RecordingAll() = true;
}

std::shared_ptr<Recorder> Destinations::GetRecorder()
{
    static const std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    return recorder;
}

std::vector<MidiEndPoint> GetNonVellMidiDestinations()
{
    return Destinations::List();
}

}  // namespace vell_midi
