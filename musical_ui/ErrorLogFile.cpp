#include "musical_ui/ErrorLogFile.h"

#include "musical_ui/ErrorLog.h"

#include "vell_core/WriteFileAtomically.h"

#include <fstream>
#include <iostream>
#include <iterator>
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
std::string ErrorLogFile::ReplaceWithException(const std::exception& error) const
{
    std::ostringstream text;
    {
        ErrorLog log(text, application_, version_);
        log.LogException(error);
    }
    return Write_(text.str());
}

std::string ErrorLogFile::Append(const std::string& text) const
{
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        std::ostringstream fresh;
        ErrorLog log(fresh, application_, version_);
        log.Log(text);
        return Write_(fresh.str());
    }
    const std::string old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string entry = ErrorLog::Entry(text);
    std::cout << entry << std::flush;
    return Write_(old + entry);
}

std::string ErrorLogFile::Write_(const std::string& text) const
{
    try {
        WriteFileAtomically(path_, text);
    } catch (const std::exception& e) {
        std::cerr << "The error log could not be written: " << e.what() << "\n";
        return e.what();
    }
    return {};
}

} // namespace vell
