// The web service's replies about change-log versions: the available ones, the latest
// one, and one version with its download link.
#include "vell_networking/NetworkApiInterface.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using vell::networking::NetworkApiInterface;
    const std::string body(reinterpret_cast<const char*>(data), size);
    NetworkApiInterface::RequestResult<vell::networking::ChangelogInfoList>().SetMessage(body, true);
    NetworkApiInterface::RequestResult<vell::networking::ChangelogInfo>().SetMessage(body, true);
    NetworkApiInterface::RequestResult<vell::networking::ChangelogFullInfo>().SetMessage(body, true);
    return 0;
}
