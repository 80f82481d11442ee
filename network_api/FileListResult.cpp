/*
 * Reads one page of a file list from the response; anything but a JSON object throws before
 * TakePage fills the fields.
 */
#include "vell_networking/FileListResult.h"

#include "JsonMembers.h"

#include <stdexcept>

namespace vell::networking {

void FileListResult::ExtractResponseJson_()
{
    if (!ResponseJson().isObject())
        throw std::runtime_error("FileList Response is not a valid JSON object.");
    json_members::TakePage(ResponseJson().object(), totalFiles_, next_, previous_, files_);
}

} // namespace vell::networking
