#include "vell_networking/ChangelogInfo.h"

#include "RecordReaders.h"

namespace vell::networking {

void ReadChangelogInfo(JsonObjectReader& object, ChangelogInfo& info)
{
    object.Integer("major", info.major);
    object.Integer("minor", info.minor);
    object.Integer("update_time", info.update_time);
}

std::unique_ptr<ChangelogInfo> ChangelogInfo::FromReply(const std::string& body)
{
    rapidjson::Document document;
    if (!JsonObjectReader::ParseObject(body, document))
        return nullptr;
    JsonObjectReader top(document);
    auto record = std::make_unique<ChangelogInfo>();
    ReadChangelogInfo(top, *record);
    return top.ok() ? std::move(record) : nullptr;
}

} // namespace vell::networking
