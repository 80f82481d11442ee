#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

// The primitive items of the mixer settings file: little-endian integers, flags written
// as 0 or 1 and read as any non-zero byte, and texts of one length byte and at most
// 255 bytes. A read that comes up short throws std::ios_base::failure, also on a stream
// that does not raise its failures itself.
namespace mixer_file {

void WriteByte(std::ostream& stream, uint8_t value);
void WriteWord(std::ostream& stream, uint16_t value);
// The two bytes of the signed value: -1 is FF FF.
void WriteSignedWord(std::ostream& stream, int16_t value);
void WriteFlag(std::ostream& stream, bool value);
// std::length_error for a text of 256 bytes or more.
void WriteText(std::ostream& stream, const std::string& text);
// MixerIoError for a count the file's word cannot hold.
void WriteCount(std::ostream& stream, size_t count);

uint8_t ReadByte(std::istream& stream);
uint16_t ReadWord(std::istream& stream);
int16_t ReadSignedWord(std::istream& stream);
bool ReadFlag(std::istream& stream);
std::string ReadText(std::istream& stream);

} // namespace mixer_file
