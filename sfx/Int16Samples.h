#pragma once

#include <QAudioBuffer>
#include <QByteArray>

namespace vell::audio {

// Appends the buffer's samples to out as interleaved signed 16-bit: unsigned 8-bit
// as (x - 128) * 256, 32-bit as x >> 16, float clamped to -1..1, times 32767 and
// rounded half away from zero. False, with out unchanged, for any other format.
bool AppendAsInt16(const QAudioBuffer& buffer, QByteArray& out);

} // namespace vell::audio
