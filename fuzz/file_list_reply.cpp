// The web service's listing of a show's files, and the download plan made from it.
#include "vell_networking/DownloadPlan.h"
#include "vell_networking/NetworkApiInterface.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vell::networking::NetworkApiInterface::RequestResult<vell::networking::FileInfoList> result;
    result.SetMessage(std::string(reinterpret_cast<const char*>(data), size), true);
    if (result.payload)
        GetDownloadPlan(*result.payload);
    return 0;
}
