#pragma once

#include <string>

namespace CL {

// Reads the change log at path whole and only then makes it the process's active
// change log, under exclusive access. On any failure it throws what ChangeLog's
// constructor throws and the change log active before stays active. A thread that
// holds only shared access gets std::logic_error.
void CreateChangeLog(const std::string& path);

} // namespace CL
