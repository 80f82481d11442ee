/*
 * Fills one file's record from a JSON object through Take. Unlike FileLink, it reads "active" but
 * neither the checksum members nor "uploaded_file".
 */
#include "vell_networking/FileResult.h"

#include "JsonMembers.h"

namespace vell::networking {

void FileResult::ParseFromJson(const QJsonObject& object)
{
    using json_members::Take;
    Take(object, "file_uuid", fileUuid_);
    Take(object, "file_name", fileName_);
    Take(object, "version_major", versionMajor_);
    Take(object, "version_minor", versionMinor_);
    Take(object, "active", active_);
    Take(object, "file_type", fileType_);
    Take(object, "file_size", fileSize_);
    Take(object, "file_date", fileDate_);
    Take(object, "created_date", createdDate_);
}

} // namespace vell::networking
