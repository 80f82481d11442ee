/*
 * Converts the single items of the mixer settings to and from bytes, independently of the host's
 * byte order. Every read passes through Read, which turns short input into an exception. Items
 * carry no type mark, so a reader must ask for them in exactly the order in which they were
 * written.
 */
#include "MixerFileFields.h"

#include "midi_app_core/MixerIoError.h"

#include <istream>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace mixer_file {
namespace {

void Read(std::istream& stream, char* bytes, std::streamsize count)
{
    // An empty text asks for no bytes and must succeed even at the very end of the stream.
    if (count == 0)
        return;
    stream.read(bytes, count);
    if (!stream || stream.gcount() != count)
        throw std::ios_base::failure("mixer settings: the stream ended early");
}

} // namespace

void WriteByte(std::ostream& stream, uint8_t value)
{
    stream.put(static_cast<char>(value));
}

void WriteWord(std::ostream& stream, uint16_t value)
{
    // Low byte first: 0x1234 is written as 34 12.
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    stream.write(bytes, sizeof bytes);
}

void WriteSignedWord(std::ostream& stream, int16_t value)
{
    WriteWord(stream, static_cast<uint16_t>(value));
}

void WriteFlag(std::ostream& stream, bool value)
{
    WriteByte(stream, value ? 1 : 0);
}

void WriteText(std::ostream& stream, const std::string& text)
{
    // The length must fit one byte; 256 would be stored as 0 and the text's bytes would then be
    // read as the next items.
    if (text.size() >= 256)
        throw std::length_error("String length is limited to 256 characters");
    WriteByte(stream, static_cast<uint8_t>(text.size()));
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void WriteCount(std::ostream& stream, size_t count)
{
    // 65535 is the largest count that fits; 65536 would wrap to 0.
    if (count > std::numeric_limits<uint16_t>::max())
        throw MixerIoError("Too many songs or tracks for the mixer settings file.");
    WriteWord(stream, static_cast<uint16_t>(count));
}

uint8_t ReadByte(std::istream& stream)
{
    char byte = 0;
    Read(stream, &byte, 1);
    return static_cast<uint8_t>(byte);
}

uint16_t ReadWord(std::istream& stream)
{
    // Unsigned bytes keep values from 0x80 up positive when widened: 34 12 gives 0x34 | 0x1200 =
    // 0x1234.
    unsigned char bytes[2] = {0, 0};
    Read(stream, reinterpret_cast<char*>(bytes), 2);
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

int16_t ReadSignedWord(std::istream& stream)
{
    return static_cast<int16_t>(ReadWord(stream));
}

bool ReadFlag(std::istream& stream)
{
    return ReadByte(stream) != 0;
}

std::string ReadText(std::istream& stream)
{
    const uint8_t length = ReadByte(stream);
    std::string text(length, '\0');
    Read(stream, text.data(), length);
    return text;
}

} // namespace mixer_file
