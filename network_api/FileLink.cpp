/*
 * Fills a file link from a JSON object by pairing member names with fields through Take. The names
 * are the server's keys, so renaming a field must leave its string as it is.
 */
#include "vell_networking/FileLink.h"

#include "JsonMembers.h"

namespace vell::networking {

void FileLink::ParseFromJson(const QJsonObject& object)
{
    using json_members::Take;
    Take(object, "file_uuid", fileUuid_);
    Take(object, "file_name", fileName_);
    Take(object, "uploaded_file", uploadedFile_);
    Take(object, "version_major", versionMajor_);
    Take(object, "version_minor", versionMinor_);
    Take(object, "file_type", fileType_);
    Take(object, "file_size", fileSize_);
    Take(object, "file_date", fileDate_);
    Take(object, "created_date", createdDate_);
    Take(object, "checksum", checksum_);
    Take(object, "checksum_type", checksumType_);
}

} // namespace vell::networking
