#include "musical_ui/ErrorLogFile.h"

#include "musical_ui/ErrorLog.h"

#include "vell_core/WriteFileAtomically.h"

#include <iostream>
#include <sstream>
#include <utility>

namespace vell {

namespace {

constexpr char kErrorLogFile[] = "vell_pm_error_log.txt";

} // namespace

ErrorLogFile::ErrorLogFile(const std::string& dataFolder, std::string application, std::string version)
    : path_(dataFolder.empty() ? std::string(kErrorLogFile) : dataFolder + "/" + kErrorLogFile),
      application_(std::move(application)), version_(std::move(version))
{
}

const std::string& ErrorLogFile::Path() const
{
    return path_;
}

// Replaces an old log whole, so that a reader never sees a log of two runs.
void ErrorLogFile::ReplaceWithException(const std::exception& error) const
{
    std::ostringstream text;
    {
        ErrorLog log(text, application_, version_);
        log.LogException(error);
    }
    Write_(text.str());
}

void ErrorLogFile::Write_(const std::string& text) const
{
    try {
        WriteFileAtomically(path_, text);
    } catch (const std::exception& e) {
        std::cerr << "The error log could not be written: " << e.what() << "\n";
    }
}

} // namespace vell
