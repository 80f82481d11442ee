#pragma once

#include <cstdint>
#include <string>

namespace vell {

// The file's last-modified time in whole seconds since 1970 UTC, clamped to the range
// of 32 bits. Throws std::filesystem::filesystem_error when the file cannot be examined.
uint32_t GetFileLastModifiedTime(const std::string& path);

} // namespace vell
