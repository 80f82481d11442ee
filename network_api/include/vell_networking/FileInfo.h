#pragma once

#include <cstdint>
#include <string>

namespace vell::networking {

// One file of a show as the server lists it.
struct FileInfo {
    std::string cloud_id;
    std::string file_type;
    int64_t original_file_created = 0;
    int64_t file_uploaded = 0;
    uint64_t size = 0; // bytes; a negative number in the reply reads as its 64 bits
    std::string checksum;
    std::string checksum_type;
    std::string link;
    std::string recommended_filename; // empty when the server gives none
    std::string recommended_location; // empty when the server gives none
    uint32_t major_version = 0;
    uint32_t minor_version = 0;
};

} // namespace vell::networking
