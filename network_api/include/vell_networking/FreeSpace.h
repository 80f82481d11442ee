#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vell::networking {

// The answer to "how many bytes are free to this user on the file system of folder";
// nullopt when that cannot be asked.
using FreeSpaceQuery = std::function<std::optional<uint64_t>(const std::string& folder)>;

// The answer of the query set last, else the file system's.
std::optional<uint64_t> FreeSpace(const std::string& folder);

// For the whole process, so that a test can stand in for a small disk; an empty query
// brings back the file system's answer.
void SetFreeSpaceQuery(FreeSpaceQuery query);

} // namespace vell::networking
