/*
 * Tells how many bytes are available in a folder, from the query set by SetFreeSpaceQuery or,
 * without one, from the file system.
 */
#include "vell_networking/FreeSpace.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace vell::networking {

namespace {

std::mutex& QueryMutex()
{
    static std::mutex mutex;
    return mutex;
}

FreeSpaceQuery& Query()
{
    static FreeSpaceQuery query;
    return query;
}

} // namespace

std::optional<uint64_t> FreeSpace(const std::string& folder)
{
    FreeSpaceQuery query;
    {
        // The lock covers just the copy, so a slow query holds up no other caller and may itself
        // call these functions.
        const std::lock_guard<std::mutex> lock(QueryMutex());
        query = Query();
    }
    if (query)
        return query(folder);
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    if (error)
        return std::nullopt;
    return static_cast<uint64_t>(space.available);
}

void SetFreeSpaceQuery(FreeSpaceQuery query)
{
    const std::lock_guard<std::mutex> lock(QueryMutex());
    Query() = std::move(query);
}

} // namespace vell::networking
