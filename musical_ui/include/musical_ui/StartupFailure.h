#pragma once

#include <exception>
#include <string>

namespace vell::qt {

// The end of a failed start, wherever it fails: writes the error log into the data folder
// (else the working directory), writes "Start-up failed: <what>" to standard error and
// ends the event loop with status 1. Returns the log's path.
std::string FailStartup(const std::exception& error, const std::string& dataFolder,
                        const std::string& applicationName, const std::string& versionText);

} // namespace vell::qt
