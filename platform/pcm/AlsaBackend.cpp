#include "AlsaBackend.h"

#include "pcm/AlsaLog.h"

#include <alsa/asoundlib.h>

#include <cerrno>

namespace pcm {
namespace {

// Device latency asked of ALSA; the consumer keeps itself about this far ahead.
constexpr unsigned kLatencyMicroseconds = 40000;

}  // namespace

Result AlsaBackend::Open(const std::string& name, std::unique_ptr<AlsaBackend>& out)
{
    InstallAlsaLogHandler();
    snd_pcm_t* handle = nullptr;
    const int error = snd_pcm_open(&handle, name.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (error < 0)
        return error;
    out.reset(new AlsaBackend(handle));
    return 0;
}

AlsaBackend::~AlsaBackend()
{
    Close();
}

Result AlsaBackend::Configure(const Format& format)
{
    if (handle_ == nullptr)
        return -ENODEV;
    channels_ = format.channels;
    return snd_pcm_set_params(handle_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels,
                              format.rate, 1, kLatencyMicroseconds);
}

Result AlsaBackend::Start()
{
    return handle_ == nullptr ? -ENODEV : snd_pcm_prepare(handle_);
}

Result AlsaBackend::Stop()
{
    return handle_ == nullptr ? -ENODEV : snd_pcm_drop(handle_);
}

Result AlsaBackend::Write(const int16_t* frames, uint32_t count)
{
    if (handle_ == nullptr)
        return -ENODEV;
    bool recovered = false;
    while (count > 0) {
        const snd_pcm_sframes_t written = snd_pcm_writei(handle_, frames, count);
        if (written >= 0) {
            frames += static_cast<uint32_t>(written) * channels_;
            count -= static_cast<uint32_t>(written);
            continue;
        }
        const int error = static_cast<int>(written);
        if ((error != -EPIPE && error != -ESTRPIPE) || recovered)
            return error;
        const int recovery = snd_pcm_recover(handle_, error, 1);
        if (recovery < 0)
            return recovery;
        recovered = true;
    }
    return 0;
}

Result AlsaBackend::Close()
{
    if (handle_ == nullptr)
        return 0;
    const int result = snd_pcm_close(handle_);
    handle_ = nullptr;
    return result;
}

}  // namespace pcm
