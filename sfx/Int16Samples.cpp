#include "Int16Samples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vell::audio {
namespace {

int16_t FromFloat(float value)
{
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

} // namespace

bool AppendAsInt16(const QAudioBuffer& buffer, QByteArray& out)
{
    const qsizetype count = buffer.sampleCount();
    const qsizetype at = out.size();
    switch (buffer.format().sampleFormat()) {
    case QAudioFormat::UInt8:
    case QAudioFormat::Int16:
    case QAudioFormat::Int32:
    case QAudioFormat::Float:
        break;
    default:
        return false;
    }
    out.resize(at + count * 2);
    auto* target = reinterpret_cast<int16_t*>(out.data() + at);
    switch (buffer.format().sampleFormat()) {
    case QAudioFormat::UInt8: {
        const auto* source = buffer.constData<uint8_t>();
        for (qsizetype i = 0; i < count; ++i)
            target[i] = static_cast<int16_t>((int(source[i]) - 128) * 256);
        break;
    }
    case QAudioFormat::Int16:
        std::memcpy(target, buffer.constData<int16_t>(), static_cast<size_t>(count) * 2);
        break;
    case QAudioFormat::Int32: {
        const auto* source = buffer.constData<int32_t>();
        for (qsizetype i = 0; i < count; ++i)
            target[i] = static_cast<int16_t>(source[i] >> 16);
        break;
    }
    default: {
        const auto* source = buffer.constData<float>();
        for (qsizetype i = 0; i < count; ++i)
            target[i] = FromFloat(source[i]);
        break;
    }
    }
    return true;
}

} // namespace vell::audio
