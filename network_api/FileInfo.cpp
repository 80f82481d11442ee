/*
 * Copies one listed file's JSON members into a FileInfo; FileInfoList calls it for each element.
 * Numbers go through OptionalInteger and the two recommendations through OptionalText, while the
 * other texts are read directly.
 */
#include "vell_networking/FileInfo.h"

#include "RecordReaders.h"

namespace vell::networking {

void ReadFileInfo(const vell::JsonValue& object, FileInfo& info)
{
    info.cloud_id = object.Member("cloud_id").String();
    info.file_type = object.Member("file_type").String();
    OptionalInteger(object, "original_file_created", info.original_file_created);
    OptionalInteger(object, "file_uploaded", info.file_uploaded);
    OptionalInteger(object, "size", info.size);
    info.checksum = object.Member("checksum").String();
    info.checksum_type = object.Member("checksum_type").String();
    info.link = object.Member("link").String();
    // Kept as the server sent it, folders included; DownloadPlan cuts it down before using it in a
    // path.
    info.recommended_filename = OptionalText(object, "recommended_filename");
    info.recommended_location = OptionalText(object, "recommended_location");
    OptionalInteger(object, "major_version", info.major_version);
    OptionalInteger(object, "minor_version", info.minor_version);
}

} // namespace vell::networking
