#pragma once

#include <cstdint>
#include <string>

// One file of a show to fetch, and where it goes in the show folder.
struct DownloadPlanEntry {
    std::string fileType;
    std::string localPath; // relative to the show folder; "" when the file has no usable name
    std::string cloudId;
    int64_t originalFileCreated = 0; // seconds since 1970
    uint64_t size = 0; // bytes; 0 when the listing gives none
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
    std::string link;
};
