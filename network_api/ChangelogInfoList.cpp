#include "vell_networking/ChangelogInfoList.h"

#include "RecordReaders.h"

namespace vell::networking {

std::unique_ptr<ChangelogInfoList> ChangelogInfoList::FromReply(const std::string& body)
{
    rapidjson::Document document;
    if (!JsonObjectReader::ParseObject(body, document))
        return nullptr;
    JsonObjectReader top(document);
    const rapidjson::Value* result = top.Object("result");
    if (result == nullptr)
        return nullptr;
    JsonObjectReader resultReader(*result);
    const rapidjson::Value* logs = resultReader.Array("available_logs");
    if (!resultReader.ok())
        return nullptr;

    auto record = std::make_unique<ChangelogInfoList>();
    if (logs != nullptr) {
        for (const rapidjson::Value& element : logs->GetArray()) {
            JsonObjectReader entry(element);
            ChangelogInfo info;
            ReadChangelogInfo(entry, info);
            if (!entry.ok())
                return nullptr;
            record->logs.push_back(info);
        }
    }
    return record;
}

} // namespace vell::networking
