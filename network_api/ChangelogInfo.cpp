/*
 * Reads a change log's version numbers and update time from JSON, with one reader shared by the
 * single, list and full records.
 */
#include "vell_networking/ChangelogInfo.h"

#include "RecordReaders.h"

namespace vell::networking {

void ReadChangelogInfo(const vell::JsonValue& object, ChangelogInfo& info)
{
    OptionalInteger(object, "major", info.major);
    OptionalInteger(object, "minor", info.minor);
    OptionalInteger(object, "update_time", info.update_time);
}

// Reads the reply's top level, not a "result" member; null when ReadReply returns false.
std::unique_ptr<ChangelogInfo> ChangelogInfo::FromReply(const std::string& body)
{
    auto record = std::make_unique<ChangelogInfo>();
    const bool read = ReadReply(body, [&](const vell::JsonValue& top) { ReadChangelogInfo(top, *record); });
    return read ? std::move(record) : nullptr;
}

} // namespace vell::networking
