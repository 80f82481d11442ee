#pragma once

#include <filesystem>
#include <string>

namespace vell::qt {

// The file name under which a change log that the web service suggests is stored: its
// last path component, which must end with ".logdata" and not start with ".". Anything
// else throws std::runtime_error "Refused to store change log "<suggested>": not a plain
// .logdata file name.", so that no name from the server reaches outside the show folder.
std::string ChangeLogFileName(const std::string& suggested);

// Downloads the link to folder/name; the body must read as a change log before it
// replaces the file. On any failure folder/name is as it was, nothing else is left in
// folder, and std::runtime_error "Download of <name> failed: <reason>" is thrown, the
// reason naming name where the body is refused. Blocks in a local event loop.
void FetchChangeLog(const std::string& link, const std::filesystem::path& folder, const std::string& name);

} // namespace vell::qt
