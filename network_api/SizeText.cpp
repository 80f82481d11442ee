/*
 * Picks the largest unit that divides the size evenly: 2147483648 gives "2 GiB", 1610612736 gives
 * "1536 MiB", and 0 stays "0 bytes".
 */
#include "SizeText.h"

namespace vell::networking {

std::string SizeText(uint64_t bytes)
{
    constexpr uint64_t kMiB = uint64_t{1024} * 1024;
    constexpr uint64_t kGiB = 1024 * kMiB;
    if (bytes != 0 && bytes % kGiB == 0)
        return std::to_string(bytes / kGiB) + " GiB";
    if (bytes != 0 && bytes % kMiB == 0)
        return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace vell::networking
