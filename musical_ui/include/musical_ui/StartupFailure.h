#pragma once

#include <exception>
#include <string>

namespace vell::qt {

// The end of a failed start, wherever it fails: writes the error log into the data folder
// (else the working directory), writes "Start-up failed: <what>" to standard error and
// ends the event loop with status 1. Returns the sentence that tells the user where the
// log is, or, when it could not be written, why.
std::string FailStartup(const std::exception& error, const std::string& dataFolder,
                        const std::string& applicationName, const std::string& versionText);

} // namespace vell::qt
