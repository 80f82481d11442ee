#pragma once

#include <string>

namespace vell_core_detail {

// Reads the whole file into bytes; returns why it could not, or empty on success.
std::string TryReadFileBytes(const std::string& path, std::string& bytes);

// The whole file; std::runtime_error "<path>: cannot be read: <reason>" otherwise.
std::string ReadFileBytes(const std::string& path);

} // namespace vell_core_detail
