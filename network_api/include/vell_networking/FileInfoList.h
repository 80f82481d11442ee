#pragma once

#include "vell_networking/FileInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace vell::networking {

// The files of a show with the names of its customer, the show and its id on the server.
class FileInfoList {
public:
    std::vector<FileInfo> files;
    std::string customer_name;
    std::string show_name;
    std::string license_id;

    // Null when the body does not read as a whole.
    static std::unique_ptr<FileInfoList> FromReply(const std::string& body);
};

} // namespace vell::networking
