#pragma once

#include "musical_ui/SystemFacts.h"

#include <exception>
#include <mutex>
#include <ostream>
#include <string>

namespace vell {

// Writes the start-up error log: a header that describes the machine, then time-stamped
// entries. The header is copied to standard error and each entry to standard output, so
// a console run shows them. Opening and truncating the file is the caller's job.
class ErrorLog {
public:
    ErrorLog(std::ostream& out, std::string application, std::string version,
             const SystemFacts& facts = SystemFacts::Current());

    // One entry: steady-clock nanoseconds + ": " + text + "\n". Safe from any thread.
    void Log(const std::string& text);
    // An entry naming the exception's dynamic type and its text.
    void LogException(const std::exception& e);
    // The text of one entry as Log writes it, for a log that already has its header.
    static std::string Entry(const std::string& text);

private:
    void WriteHeader_(const SystemFacts& facts);

    bool echo_ = true;
    std::ostream* out_;
    std::mutex lock_;
    std::string application_;
    std::string version_;
};

} // namespace vell
