#pragma once

#include <string>

namespace kit {

// The file to which exceptions that end a thread are appended ("" = none). Thread-safe.
void SetThreadExceptionLogPath(const std::string& path);
std::string GetThreadExceptionLogPath();

} // namespace kit
