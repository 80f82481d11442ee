#pragma once

#include <string_view>

// Logs an exception that ended a thread or was caught where nobody can take it:
// one line "<YYYY-MM-DD HH:MM:SS> [<thread name, or "unnamed">] <file>:<line>: <text>"
// to standard error and, when kit::SetThreadExceptionLogPath has set a file, appended
// to that file. Never throws.
void VellLogException(std::string_view text, std::string_view file, int line) noexcept;
