/*
 * Turns the "available_logs" elements under "result" into records, in the order they are listed.
 * When ReadReply returns false the caller gets null, not a partly filled list.
 */
#include "vell_networking/ChangelogInfoList.h"

#include "RecordReaders.h"

namespace vell::networking {

std::unique_ptr<ChangelogInfoList> ChangelogInfoList::FromReply(const std::string& body)
{
    auto record = std::make_unique<ChangelogInfoList>();
    const bool read = ReadReply(body, [&](const vell::JsonValue& top) {
        for (const vell::JsonValue& element : OptionalElements(top.Member("result"), "available_logs")) {
            ChangelogInfo info;
            ReadChangelogInfo(element, info);
            record->logs.push_back(info);
        }
    });
    return read ? std::move(record) : nullptr;
}

} // namespace vell::networking
