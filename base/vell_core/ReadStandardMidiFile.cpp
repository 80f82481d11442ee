/*
 * Decodes a Standard MIDI File held in a string into its format, its division and the channel
 * events of each track. ReadStandardMidiFile checks the header, then walks the chunks and hands
 * the byte range of each "MTrk" chunk to a new TrackReader. The reader moves one cursor through
 * that range, adds up delta times into absolute ticks, and throws with the track and offset when
 * the bytes do not fit. Lengths are compared with the bytes left before they are used, which keeps
 * the cursor inside its chunk.
 */
#include "ReadStandardMidiFile.h"

#include <cstdio>
#include <limits>
#include <stdexcept>

namespace vell_core_detail {
namespace {

std::string Hex(unsigned byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// Reads count bytes, most significant first: 00 00 01 E0 gives 480. It checks no bounds, so
// callers make sure the bytes exist, and a count above 4 would lose the high bits.
uint32_t BigEndian(const std::string& bytes, size_t at, size_t count)
{
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Reads the events of one track chunk, bytes [begin, end) of the file.
class TrackReader {
public:
    TrackReader(const std::string& bytes, size_t begin, size_t end, size_t trackIndex)
        : bytes_(bytes), at_(begin), end_(end), trackIndex_(trackIndex)
    {
    }

    std::vector<vell_midi::ChannelEvent> Read()
    {
        std::vector<vell_midi::ChannelEvent> events;
        // Summed in 64 bits so that passing the 32-bit tick of an event is noticed below instead
        // of wrapping round.
        uint64_t tick = 0;
        unsigned runningStatus = 0;
        while (at_ < end_) {
            tick += Quantity_();
            if (tick > std::numeric_limits<uint32_t>::max())
                Fail_("the tick passes 32 bits");
            unsigned status = Byte_();
            if (status < 0x80) {
                // A data byte: the status of the message before applies again.
                --at_;
                if (runningStatus == 0)
                    Fail_("running status without a status before it");
                status = runningStatus;
            }
            if (status < 0xF0) {
                runningStatus = status;
                vell_midi::ChannelEvent event;
                event.tick = static_cast<uint32_t>(tick);
                event.status = static_cast<uint8_t>(status);
                event.data1 = DataByte_();
                if (event.DataSize() == 2)
                    event.data2 = DataByte_();
                events.push_back(event);
            } else if (status == 0xFF) {
                // Meta and system exclusive events cancel running status, so a data byte right
                // after one is refused.
                runningStatus = 0;
                const unsigned type = Byte_();
                Skip_(Quantity_(), "meta event");
                // Type 0x2F ends the track; bytes left in the chunk are not read, and the caller
                // moves on by the chunk's length.
                if (type == 0x2F)
                    break;
            } else if (status == 0xF0 || status == 0xF7) {
                runningStatus = 0;
                Skip_(Quantity_(), "system exclusive event");
            } else {
                // Byte_ has already moved past the byte, so step back to make the reported offset
                // point at it.
                --at_;
                Fail_("unexpected status byte " + Hex(status));
            }
        }
        return events;
    }

private:
    [[noreturn]] void Fail_(const std::string& problem) const
    {
        throw std::runtime_error("track " + std::to_string(trackIndex_) + ", offset " + std::to_string(at_) + ": " +
                                 problem);
    }

    unsigned Byte_()
    {
        if (at_ >= end_)
            Fail_("an event runs past the end of its chunk");
        return static_cast<unsigned char>(bytes_[at_++]);
    }

    uint8_t DataByte_()
    {
        const unsigned byte = Byte_();
        if (byte >= 0x80) {
            --at_;
            Fail_("data byte " + Hex(byte) + " is not below 0x80");
        }
        return static_cast<uint8_t>(byte);
    }

    // A variable-length quantity: at most four bytes of seven bits each.
    uint32_t Quantity_()
    {
        // Each byte adds its low seven bits, and a set top bit announces another byte: 0x81 0x48
        // gives 1 * 128 + 72 = 200.
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned byte = Byte_();
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                return value;
        }
        Fail_("a variable-length quantity is longer than 4 bytes");
    }

    void Skip_(uint32_t length, const char* what)
    {
        // Comparing with the bytes left, rather than adding to at_ first, cannot wrap, since at_
        // does not pass end_.
        if (length > end_ - at_)
            Fail_(std::string("a ") + what + " of " + std::to_string(length) + " bytes runs past the end of its chunk");
        at_ += length;
    }

    const std::string& bytes_;
    size_t at_;
    const size_t end_;
    const size_t trackIndex_;
};

} // namespace

MidiFileContent ReadStandardMidiFile(const std::string& bytes)
{
    if (bytes.size() < 8 || bytes.compare(0, 4, "MThd") != 0)
        throw std::runtime_error("no \"MThd\" header");
    const uint32_t headerLength = BigEndian(bytes, 4, 4);
    // The size check above keeps the subtraction from wrapping. A header longer than 6 bytes is
    // accepted, and its extra bytes are stepped over.
    if (headerLength < 6 || headerLength > bytes.size() - 8)
        throw std::runtime_error("the \"MThd\" header is too short");

    MidiFileContent content;
    content.format = static_cast<uint16_t>(BigEndian(bytes, 8, 2));
    content.division = static_cast<uint16_t>(BigEndian(bytes, 12, 2));
    if (content.format > 1)
        throw std::runtime_error("format " + std::to_string(content.format) + " is not read (only 0 and 1)");
    if (content.division & 0x8000)
        throw std::runtime_error("an SMPTE division is not read (only ticks per quarter note)");
    if (content.division == 0)
        throw std::runtime_error("the division is 0");

    size_t at = 8 + headerLength;
    while (at < bytes.size()) {
        if (bytes.size() - at < 8)
            throw std::runtime_error("offset " + std::to_string(at) + ": a chunk header is cut short");
        const uint32_t length = BigEndian(bytes, at + 4, 4);
        if (length > bytes.size() - at - 8)
            throw std::runtime_error("offset " + std::to_string(at) + ": a chunk of " + std::to_string(length) +
                                     " bytes runs past the end of the file");
        // The track index counts only "MTrk" chunks, since other kinds add nothing to tracks.
        if (bytes.compare(at, 4, "MTrk") == 0)
            content.tracks.push_back(TrackReader(bytes, at + 8, at + 8 + length, content.tracks.size()).Read());
        at += 8 + length;
    }
    return content;
}

} // namespace vell_core_detail
