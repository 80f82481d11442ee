#pragma once

// Datagrams written byte by byte for the tests of the reader, the dispatcher and the
// fuzz entry point.
#include "vell_osc/EncodeOscText.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace osc_test {

using Bytes = std::vector<uint8_t>;

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The characters as they stand, no NUL or padding.
inline Bytes Raw(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// An OSC-string: NUL and padding to a multiple of four.
inline Bytes Str(const std::string& text)
{
    return vell::osc::PadOscString(text);
}

inline Bytes Int(int32_t value)
{
    const auto word = vell::osc::EncodeInt32(value);
    return Bytes(word.begin(), word.end());
}

inline Bytes Float(float value)
{
    const auto word = vell::osc::EncodeFloat32(value);
    return Bytes(word.begin(), word.end());
}

inline Bytes FromPacket(const QByteArray& packet)
{
    return Bytes(packet.begin(), packet.end());
}

inline QByteArray ToPacket(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A message of the address, the type tags after their comma and the argument bytes.
inline Bytes Message(const std::string& address, const std::string& tags, const Bytes& arguments = {})
{
    return Str(address) + Str("," + tags) + arguments;
}

} // namespace osc_test
