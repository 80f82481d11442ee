#pragma once

#include "sfx/SfxAudioFilterInterface.h"
#include "sfx/SfxDto.h"

#include <QObject>

#include <memory>

namespace vell::audio {

// A linear balance: channel 0 is scaled by 1 - pan, every other channel by pan.
class SfxPanFilter : public QObject, public SfxAudioFilterInterface {
    Q_OBJECT
public:
    SfxPanFilter(const std::shared_ptr<sfx::SfxDto>& request, QObject* parent = nullptr);
    void apply(int16_t* samples, int64_t frames, unsigned channels) override;

private:
    float pan_;
};

} // namespace vell::audio
