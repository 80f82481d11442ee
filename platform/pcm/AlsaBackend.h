#pragma once

#include "Backend.h"

#include <memory>
#include <string>

typedef struct _snd_pcm snd_pcm_t;

namespace pcm {

// An ALSA playback PCM, written period by period.
class AlsaBackend final : public Backend {
public:
    // Opens the PCM; a negative ALSA code when it cannot be opened.
    static Result Open(const std::string& name, std::unique_ptr<AlsaBackend>& out);

    ~AlsaBackend() override;

    Result Configure(const Format& format) override;
    Result Start() override;
    Result Stop() override;
    Result Write(const int16_t* frames, uint32_t count) override;
    Result Close() override;

private:
    explicit AlsaBackend(snd_pcm_t* handle) : handle_(handle) {}

    snd_pcm_t* handle_;
    uint32_t channels_ = 2;
};

}  // namespace pcm
