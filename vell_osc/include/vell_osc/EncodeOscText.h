#pragma once

#include "vell_osc/OscParam.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vell::osc {

// Writing one OSC message from a line of text. Only BuildTypeTagString throws, for the
// type Unknown, which the encoder never gives it.

// The address (the text before the first space), then the arguments separated by
// spaces; a text between double quotes is one string argument, spaces included, and
// other tokens become int32, float32 or string by what they read as. The type-tag
// string is always written, "," alone without arguments. An empty text gives an empty
// packet.
QByteArray EncodeOscText(const QString& text);
// An unquoted token as int32 (a whole base-10 number in range), else float32 (a finite
// number in the range of float), else string: its tag goes to types, its bytes to
// arguments.
void AppendTypedArgument(const QString& token, std::vector<OscParamType>& types, QByteArray& arguments);
// The text's bytes, a NUL, then NULs up to the next multiple of four.
std::vector<uint8_t> PadOscString(const std::string& text);
// Most significant byte first; the float as its IEEE 754 single-precision bits.
std::array<uint8_t, 4> EncodeInt32(int32_t value);
std::array<uint8_t, 4> EncodeFloat32(float value);
// "," and one tag character per type (OscTypeToChar).
std::string BuildTypeTagString(const std::vector<OscParamType>& types);

} // namespace vell::osc
