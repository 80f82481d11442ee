/*
 * Builds a show's file list from a reply. The customer, show and license texts are what
 * GetDownloadPlan later forms the show name from, and the files keep the reply's order. Null when
 * ReadReply returns false.
 */
#include "vell_networking/FileInfoList.h"

#include "RecordReaders.h"

namespace vell::networking {

std::unique_ptr<FileInfoList> FileInfoList::FromReply(const std::string& body)
{
    auto record = std::make_unique<FileInfoList>();
    const bool read = ReadReply(body, [&](const vell::JsonValue& top) {
        record->customer_name = top.Member("customer_name").String();
        record->show_name = top.Member("show_name").String();
        record->license_id = top.Member("license_id").String();
        for (const vell::JsonValue& element : OptionalElements(top, "files")) {
            FileInfo info;
            ReadFileInfo(element, info);
            record->files.push_back(std::move(info));
        }
    });
    return read ? std::move(record) : nullptr;
}

} // namespace vell::networking
