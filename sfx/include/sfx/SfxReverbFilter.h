#pragma once

#include "sfx/SfxAudioFilterInterface.h"
#include "sfx/SfxDto.h"

#include <QObject>

#include <deque>
#include <memory>

namespace vell::audio {

// A feedback delay of 5512 frames with soft clipping. The delayed signal fades in
// and out over 441 frames at the edges of every call, and each call reads the delay
// line from its start: what earlier calls wrote at the same positions.
class SfxReverbFilter : public QObject, public SfxAudioFilterInterface {
    Q_OBJECT
public:
    SfxReverbFilter(const std::shared_ptr<sfx::SfxDto>& request, QObject* parent = nullptr);
    void apply(int16_t* samples, int64_t frames, unsigned channels) override;

private:
    float reverb_;
    std::deque<int16_t> delay_;
};

} // namespace vell::audio
