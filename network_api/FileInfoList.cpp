#include "vell_networking/FileInfoList.h"

#include "RecordReaders.h"

namespace vell::networking {

std::unique_ptr<FileInfoList> FileInfoList::FromReply(const std::string& body)
{
    rapidjson::Document document;
    if (!JsonObjectReader::ParseObject(body, document))
        return nullptr;
    JsonObjectReader top(document);
    auto record = std::make_unique<FileInfoList>();
    const rapidjson::Value* files = top.Array("files");
    top.Text("customer_name", record->customer_name);
    top.Text("show_name", record->show_name);
    top.Text("license_id", record->license_id);
    if (!top.ok())
        return nullptr;

    if (files != nullptr) {
        for (const rapidjson::Value& element : files->GetArray()) {
            JsonObjectReader entry(element);
            FileInfo info;
            ReadFileInfo(entry, info);
            if (!entry.ok())
                return nullptr;
            record->files.push_back(std::move(info));
        }
    }
    return record;
}

} // namespace vell::networking
