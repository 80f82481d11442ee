#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vell::audio::testing {

// Replaces ALSA's playback devices as the device listing sees them by (id, friendly
// name) pairs, for tests; Clear... goes back to ALSA.
void SetRenderEndpointsOverride(std::vector<std::pair<std::string, std::string>> endpoints);
void ClearRenderEndpointsOverride();

} // namespace vell::audio::testing
