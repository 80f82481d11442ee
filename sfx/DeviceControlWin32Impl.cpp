#include "sfx/DeviceControlWin32Impl.h"

#include "sfx/RenderEndpointsOverride.h"

#include "endpoints/Endpoints.h"

#include <QString>

#include <map>
#include <mutex>
#include <optional>

// The devices come from ALSA's playback hints (the ids the song player's output
// opens), not from a component object model: there is no apartment to enter, ids and
// names are UTF-8 already, and no text conversion can fail here.
namespace vell::audio {

namespace {

std::mutex overrideMutex;
std::optional<std::vector<endpoints::RenderEndpoint>> endpointsOverride;

std::vector<endpoints::RenderEndpoint> RenderEndpoints()
{
    {
        std::lock_guard<std::mutex> lock(overrideMutex);
        if (endpointsOverride)
            return *endpointsOverride;
    }
    return endpoints::ListRenderEndpoints();
}

// Records hand out a bare wide-text pointer; one copy per id is kept for the rest of
// the process, so every record ever made stays valid and one id gives one pointer.
const wchar_t* InternedWideId(const std::string& id)
{
    static std::mutex mutex;
    static std::map<std::string, std::wstring> table;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = table.find(id);
    if (found == table.end())
        found = table.emplace(id, QString::fromStdString(id).toStdWString()).first;
    return found->second.c_str();
}

} // namespace

std::vector<AudioDevice> DeviceControlWin32Impl::GetOutputDevices() const
{
    std::vector<AudioDevice> devices;
    for (const endpoints::RenderEndpoint& endpoint : RenderEndpoints()) {
        if (endpoint.id.empty())
            continue;
        const std::string& name = endpoint.friendlyName.empty() ? endpoint.id : endpoint.friendlyName;
        devices.emplace_back(InternedWideId(endpoint.id), name, endpoint.id);
    }
    // ALSA gives several devices the same description; the windows map a chosen name
    // back to its id, so every name that occurs more than once carries its id.
    std::map<std::string, int> nameCounts;
    for (const AudioDevice& device : devices)
        ++nameCounts[device.name];
    for (AudioDevice& device : devices) {
        if (nameCounts[device.name] > 1)
            device.name += " (" + device.deviceIdString + ")";
    }
    return devices;
}

namespace testing {

void SetRenderEndpointsOverride(std::vector<std::pair<std::string, std::string>> endpoints)
{
    std::vector<endpoints::RenderEndpoint> list;
    for (auto& [id, friendlyName] : endpoints)
        list.push_back({std::move(id), std::move(friendlyName)});
    std::lock_guard<std::mutex> lock(overrideMutex);
    endpointsOverride = std::move(list);
}

void ClearRenderEndpointsOverride()
{
    std::lock_guard<std::mutex> lock(overrideMutex);
    endpointsOverride.reset();
}

} // namespace testing

} // namespace vell::audio
