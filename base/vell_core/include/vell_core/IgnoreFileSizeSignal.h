#pragma once

namespace vell {

// A write past the file-size limit (ulimit -f) then fails with EFBIG instead of ending
// the process part-way through a save: the save takes its ordinary failure path, which
// reports the file and removes its temporary file. For the start of a program's main.
void IgnoreFileSizeSignal();

} // namespace vell
