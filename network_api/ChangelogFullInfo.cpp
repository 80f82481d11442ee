#include "vell_networking/ChangelogFullInfo.h"

#include "RecordReaders.h"

namespace vell::networking {

std::unique_ptr<ChangelogFullInfo> ChangelogFullInfo::FromReply(const std::string& body)
{
    rapidjson::Document document;
    if (!JsonObjectReader::ParseObject(body, document))
        return nullptr;
    JsonObjectReader top(document);
    const rapidjson::Value* result = top.Object("result");
    if (result == nullptr)
        return nullptr;
    JsonObjectReader reader(*result);
    ChangelogInfo version;
    ReadChangelogInfo(reader, version);
    auto record = std::make_unique<ChangelogFullInfo>();
    record->major = version.major;
    record->minor = version.minor;
    record->update_time = version.update_time;
    reader.Text("download_link", record->download_link);
    reader.Text("recommendedFilename", record->recommendedFilename);
    return reader.ok() ? std::move(record) : nullptr;
}

} // namespace vell::networking
