/*
 * Builds a format 1 Standard MIDI File in memory: a header, a conductor track with tempos, meters
 * and keys, then one track per voice. TrackChunk turns absolute ticks into delta times and needs
 * its events in tick order. The conductor's events are sorted by tick first, while a voice's
 * events must arrive sorted. Values the format cannot hold throw std::invalid_argument, and since
 * the bytes are complete before WriteFileAtomically is called, such a failure leaves the file as
 * it was.
 */
#include "vell_core/WriteStandardMidiFile.h"

#include "StandardMidiFileBytes.h"
#include "vell_core/WriteFileAtomically.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace vell_core_detail {
namespace {

using vell_midi::ChannelEvent;
using vell_midi::VoiceTrackDescription;

// Writes the low count bytes of value, highest first: 480 in two bytes becomes 01 E0. Higher bytes
// are dropped, so the caller must keep the value in range.
void AppendBigEndian(std::string& bytes, uint32_t value, int count)
{
    for (int shift = (count - 1) * 8; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

// Writes a variable-length quantity, seven bits per byte, with the top bit set on all bytes but
// the last. 480 is 3 * 128 + 96 and becomes 83 60; 0 still takes one byte.
void AppendQuantity(std::string& bytes, uint32_t value)
{
    // 32 bits in groups of seven need at most five bytes.
    char groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<char>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        bytes += static_cast<char>(groups[--count] | 0x80);
    bytes += groups[0];
}

// Collects the events of one track chunk with their delta times.
class TrackChunk {
public:
    void Event(uint32_t tick, const std::string& message)
    {
        if (tick < tick_)
            throw std::invalid_argument("MIDI events at tick " + std::to_string(tick) + " after tick " +
                                        std::to_string(tick_) + " are out of order");
        // Only the distance from the previous event is stored: ticks 480 and then 720 give a delta
        // of 240. Equal ticks give 0.
        AppendQuantity(body_, tick - tick_);
        body_ += message;
        tick_ = tick;
    }

    void Meta(uint32_t tick, uint8_t type, const std::string& data)
    {
        std::string message = "\xFF";
        message += static_cast<char>(type);
        AppendQuantity(message, static_cast<uint32_t>(data.size()));
        Event(tick, message + data);
    }

    std::string Bytes()
    {
        // The end-of-track event every chunk needs, placed at the last event's tick. It is added
        // to body_, so it must come before the size is taken, and Bytes may be called only once
        // per chunk.
        Meta(tick_, 0x2F, "");
        std::string chunk = "MTrk";
        AppendBigEndian(chunk, static_cast<uint32_t>(body_.size()), 4);
        return chunk + body_;
    }

private:
    uint32_t tick_ = 0;
    std::string body_;
};

std::string ConductorTrack(const TL::Timeline& conductor)
{
    // Tempos, meters and keys in tick order (at one tick in that order).
    std::multimap<uint32_t, std::pair<uint8_t, std::string>> metas;
    for (const TL::Tempo& tempo : conductor.GetTempos()) {
        // Microseconds per quarter note in three bytes.
        const double microseconds = tempo.bpm() > 0.0 ? 60000000.0 / tempo.bpm() + 0.5 : 0.0;
        // 120 bpm gives 500000; the added 0.5 makes the later cast round. Tempos below about 3.6
        // bpm overflow three bytes and are refused, as are zero and negative ones, which were set
        // to 0.0.
        if (microseconds < 1.0 || microseconds > 0xFFFFFF)
            throw std::invalid_argument("a tempo of " + tempo.as_string() + " bpm cannot be written");
        std::string data;
        AppendBigEndian(data, static_cast<uint32_t>(microseconds), 3);
        metas.emplace(tempo.tick(), std::make_pair(uint8_t{0x51}, data));
    }
    for (const TL::Meter& meter : conductor.GetMeters()) {
        // The format stores the denominator as a power of two, so 6/8 is written as 6 and 3.
        const std::string data{static_cast<char>(meter.numerator()), static_cast<char>(meter.denominator_power()),
                               static_cast<char>(meter.clocks_per_click()),
                               static_cast<char>(meter.thirty_seconds_per_quarter())};
        metas.emplace(meter.tick(), std::make_pair(uint8_t{0x58}, data));
    }
    for (const TL::Key& key : conductor.GetKeys()) {
        // Flats count as negative sharps in one signed byte, so three flats become FD.
        const std::string data{static_cast<char>(key.sharps()), static_cast<char>(key.minor() ? 1 : 0)};
        metas.emplace(key.tick(), std::make_pair(uint8_t{0x59}, data));
    }
    TrackChunk track;
    for (const auto& [tick, meta] : metas)
        track.Meta(tick, meta.first, meta.second);
    return track.Bytes();
}

std::string VoiceTrackChunk(const VoiceTrackDescription& voice)
{
    TrackChunk track;
    track.Meta(0, 0x03, voice.name);
    for (const ChannelEvent& event : voice.events) {
        // Only channel messages, status 80 to EF, may pass. A data byte above 7F would be read as
        // a status byte and throw off the rest of the track.
        if (event.status < 0x80 || event.status > 0xEF || event.data1 > 0x7F || event.data2 > 0x7F)
            throw std::invalid_argument("voice track " + std::to_string(voice.id) +
                                        " holds an event that is no channel message");
        std::string message{static_cast<char>(event.status), static_cast<char>(event.data1)};
        // Some channel messages, such as program change, carry a single data byte; a second one
        // would be taken for the next delta time.
        if (event.DataSize() == 2)
            message += static_cast<char>(event.data2);
        track.Event(event.tick, message);
    }
    return track.Bytes();
}

} // namespace

std::string StandardMidiFileBytes(uint16_t ticksPerQuarter, const TL::Timeline& conductor,
                                  const std::vector<VoiceTrackDescription>& voiceTracks)
{
    // The top bit of the division field marks a time-code division, which leaves 15 bits for
    // ticks.
    if (ticksPerQuarter == 0 || ticksPerQuarter > 0x7FFF)
        throw std::invalid_argument("a division of " + std::to_string(ticksPerQuarter) +
                                    " ticks per quarter note cannot be written");
    std::string bytes = "MThd";
    // The header body is six bytes: format, track count and division, two each. The count includes
    // the conductor, so three voices give 4.
    AppendBigEndian(bytes, 6, 4);
    AppendBigEndian(bytes, 1, 2);
    AppendBigEndian(bytes, static_cast<uint32_t>(voiceTracks.size() + 1), 2);
    AppendBigEndian(bytes, ticksPerQuarter, 2);
    bytes += ConductorTrack(conductor);
    for (const VoiceTrackDescription& voice : voiceTracks)
        bytes += VoiceTrackChunk(voice);
    return bytes;
}

} // namespace vell_core_detail

namespace vell_midi {

void WriteStandardMidiFile(const std::string& path, uint16_t ticksPerQuarter, const TL::Timeline& conductor,
                           const std::vector<VoiceTrackDescription>& voiceTracks)
{
    vell::WriteFileAtomically(path, vell_core_detail::StandardMidiFileBytes(ticksPerQuarter, conductor, voiceTracks));
}

} // namespace vell_midi
