// The web service's reply to the show-information request, and the message any reply
// displays.
#include "vell_networking/NetworkApiInterface.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vell::networking::NetworkApiInterface::RequestResult<vell::networking::ShowInfo> result;
    result.SetMessage(std::string(reinterpret_cast<const char*>(data), size), true);
    result.GetDisplayMessage();
    return 0;
}
