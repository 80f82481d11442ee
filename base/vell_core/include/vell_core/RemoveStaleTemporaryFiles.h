#pragma once

#include <string>

namespace vell {

// Removes the temporary files of WriteFileAtomically (".<name>.XXXXXX": six letters or
// digits) that were last changed over an hour ago: a save that runs for an hour does
// not exist, so they can only be left over from a process that was killed part-way
// through one. Only regular files directly in the folder; links and folders stay.
// Never throws: a folder that cannot be read is left as it is.
void RemoveStaleTemporaryFiles(const std::string& folder) noexcept;

} // namespace vell
