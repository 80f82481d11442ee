/*
 * Fills the record inside ReadReply, so that one member of the wrong kind discards it whole and
 * the caller gets null.
 */
#include "vell_networking/ShowInfo.h"

#include "ReadReply.h"

namespace vell::networking {

std::unique_ptr<ShowInfo> ShowInfo::FromReply(const std::string& body)
{
    auto record = std::make_unique<ShowInfo>();
    const bool read = ReadReply(body, [&](const vell::JsonValue& top) {
        const vell::JsonValue info = top.Member("show_info");
        record->customer_name = info.Member("customer_name").String();
        // Read as an integer first because OptionalInteger takes no double; a missing or null date
        // becomes 0.
        int64_t expiration = 0;
        OptionalInteger(info, "expiration_date", expiration);
        record->expiration_date = static_cast<double>(expiration);
        record->show_name = info.Member("show_name").String();
        record->license_id = info.Member("license_id").String();
        record->license_type = info.Member("license_type").String();
    });
    return read ? std::move(record) : nullptr;
}

} // namespace vell::networking
