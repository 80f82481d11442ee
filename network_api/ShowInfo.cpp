#include "vell_networking/ShowInfo.h"

#include "JsonObjectReader.h"

namespace vell::networking {

std::unique_ptr<ShowInfo> ShowInfo::FromReply(const std::string& body)
{
    rapidjson::Document document;
    if (!JsonObjectReader::ParseObject(body, document))
        return nullptr;
    JsonObjectReader top(document);
    const rapidjson::Value* info = top.Object("show_info");
    if (info == nullptr)
        return nullptr;
    JsonObjectReader reader(*info);
    auto record = std::make_unique<ShowInfo>();
    reader.Text("customer_name", record->customer_name);
    int64_t expiration = 0;
    reader.Integer("expiration_date", expiration);
    record->expiration_date = static_cast<double>(expiration);
    reader.Text("show_name", record->show_name);
    reader.Text("license_id", record->license_id);
    reader.Text("license_type", record->license_type);
    return reader.ok() ? std::move(record) : nullptr;
}

} // namespace vell::networking
