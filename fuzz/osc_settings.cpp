// The OSC settings file of the per-user data folder.
#include "TempFolder.h"

#include "vell_osc/OscSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TempFolder folder;
    const std::string path = folder / "osc_settings.vell";
    WriteWholeFile(path, std::string(reinterpret_cast<const char*>(data), size));
    vell::osc::OscSettings settings;
    settings.Read(path);
    // Whatever the file says, the port stays one that can be listened on.
    if (settings.oscListenPort < 1 || settings.oscListenPort > 65535)
        std::abort();
    return 0;
}
