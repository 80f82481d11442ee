#pragma once

#include <string>
#include <vector>

namespace endpoints {

// An audio output device: its id (an ALSA PCM name) and the name shown to people.
struct RenderEndpoint {
    std::string id;
    std::string friendlyName;
};

// The id set by SetDefaultRenderEndpointId, else the environment variable
// TESSALY_AUDIO_DEVICE, else "default".
std::string DefaultRenderEndpointId();

// A process-wide override for tools; an empty id removes it.
void SetDefaultRenderEndpointId(const std::string& id);

// id itself when it names a device that can be used: a virtual id, "default",
// "null", a name ALSA lists, or one that opens; otherwise (an empty id
// included) the default id.
std::string ResolveRenderEndpoint(const std::string& id);

// ALSA's playback devices in ALSA's order; empty, never an error, when there
// are none.
std::vector<RenderEndpoint> ListRenderEndpoints();

}  // namespace endpoints
