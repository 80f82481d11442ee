/*
 * Builds a record from a reply that keeps its data under "result". ReadChangelogInfo reads the
 * numbers, and the two texts come from the same object directly.
 */
#include "vell_networking/ChangelogFullInfo.h"

#include "RecordReaders.h"

namespace vell::networking {

std::unique_ptr<ChangelogFullInfo> ChangelogFullInfo::FromReply(const std::string& body)
{
    auto record = std::make_unique<ChangelogFullInfo>();
    const bool read = ReadReply(body, [&](const vell::JsonValue& top) {
        const vell::JsonValue result = top.Member("result");
        // ReadChangelogInfo fills a ChangelogInfo, so the numbers pass through this temporary.
        ChangelogInfo version;
        ReadChangelogInfo(result, version);
        record->major = version.major;
        record->minor = version.minor;
        record->update_time = version.update_time;
        record->download_link = result.Member("download_link").String();
        record->recommendedFilename = result.Member("recommendedFilename").String();
    });
    return read ? std::move(record) : nullptr;
}

} // namespace vell::networking
