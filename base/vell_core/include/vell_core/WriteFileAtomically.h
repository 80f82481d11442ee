#pragma once

#include <string>
#include <string_view>

namespace vell {

// Replaces the file at path with bytes so that a reader sees either the old file or
// the whole new one: a temporary file ".<name>.XXXXXX" in the same folder is written,
// flushed to disk and renamed over the target, with mode 0644. On any failure the
// temporary file is removed, the old file stays as it was, and std::runtime_error
// names the path and the system's reason.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// Writes all of bytes to the open file fd, going on after an interrupted or short
// write; false with errno set when a write fails.
bool WriteAll(int fd, std::string_view bytes);

} // namespace vell
