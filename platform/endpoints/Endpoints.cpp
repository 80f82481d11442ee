/*
 * Chooses the audio output device and lists those ALSA offers for playback. A requested id is kept
 * if it is usable; otherwise the choice falls to the process-wide override, then the environment,
 * then "default". Only the override is shared state, and a mutex guards it.
 */
#include "endpoints/Endpoints.h"

#include "pcm/AlsaLog.h"
#include "pcm/Device.h"

#include <alsa/asoundlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace endpoints {
namespace {

std::mutex overrideMutex;
std::string overrideId;

std::string HintValue(const void* hint, const char* key)
{
    // ALSA allocates the value with malloc, so it is copied and then freed here. A missing hint
    // becomes an empty string.
    char* value = snd_device_name_get_hint(hint, key);
    if (value == nullptr)
        return {};
    std::string text(value);
    std::free(value);
    return text;
}

bool IsListed(const std::string& id)
{
    for (const RenderEndpoint& endpoint : ListRenderEndpoints()) {
        if (endpoint.id == id)
            return true;
    }
    return false;
}

bool Opens(const std::string& id)
{
    pcm::InstallAlsaLogHandler();
    snd_pcm_t* handle = nullptr;
    // Non-blocking mode keeps the open from waiting for a device in use; such a device counts as
    // not opening.
    if (snd_pcm_open(&handle, id.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    snd_pcm_close(handle);
    return true;
}

}  // namespace

std::string DefaultRenderEndpointId()
{
    {
        // The inner block ends the lock before the environment is read; the returned copy is made
        // while the lock is still held.
        std::lock_guard<std::mutex> lock(overrideMutex);
        if (!overrideId.empty())
            return overrideId;
    }
    const char* fromEnvironment = std::getenv("TESSALY_AUDIO_DEVICE");
    // A variable that is set but empty counts as unset.
    if (fromEnvironment != nullptr && *fromEnvironment != '\0')
        return fromEnvironment;
    return "default";
}

void SetDefaultRenderEndpointId(const std::string& id)
{
    std::lock_guard<std::mutex> lock(overrideMutex);
    overrideId = id;
}

std::string ResolveRenderEndpoint(const std::string& id)
{
    if (id.empty())
        return DefaultRenderEndpointId();
    // The order runs from cheap to costly: string checks, then a full listing, and a real open
    // only for names still unknown.
    if (pcm::Device::IsVirtualId(id) || id == "default" || id == "null" || IsListed(id) || Opens(id))
        return id;
    return DefaultRenderEndpointId();
}

std::vector<RenderEndpoint> ListRenderEndpoints()
{
    pcm::InstallAlsaLogHandler();
    std::vector<RenderEndpoint> endpoints;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0 || hints == nullptr)
        return endpoints;
    for (void** hint = hints; *hint != nullptr; ++hint) {
        const std::string direction = HintValue(*hint, "IOID");
        // ALSA leaves IOID out for devices that work in both directions, so only a stated
        // direction other than "Output" is skipped.
        if (!direction.empty() && direction != "Output")
            continue;
        const std::string name = HintValue(*hint, "NAME");
        if (name.empty())
            continue;
        const std::string description = HintValue(*hint, "DESC");
        // Keeps the first line of a description: "Card\nDetails" becomes "Card". Without a line
        // break, find gives npos and substr keeps the whole text.
        endpoints.push_back({name, description.substr(0, description.find('\n'))});
    }
    snd_device_name_free_hint(hints);
    return endpoints;
}

}  // namespace endpoints
