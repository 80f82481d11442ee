#include "vell_networking/FileInfo.h"

#include "RecordReaders.h"

namespace vell::networking {

void ReadFileInfo(JsonObjectReader& object, FileInfo& info)
{
    object.Text("cloud_id", info.cloud_id);
    object.Text("file_type", info.file_type);
    object.Integer("original_file_created", info.original_file_created);
    object.Integer("file_uploaded", info.file_uploaded);
    object.Integer("size", info.size);
    object.Text("checksum", info.checksum);
    object.Text("checksum_type", info.checksum_type);
    object.Text("link", info.link);
    object.OptionalText("recommended_filename", info.recommended_filename);
    object.OptionalText("recommended_location", info.recommended_location);
    object.Integer("major_version", info.major_version);
    object.Integer("minor_version", info.minor_version);
}

} // namespace vell::networking
