/*
 * Logs an attempt as soon as its step is constructed, before the call's result is checked, and
 * builds the text that Fail throws.
 */
#include "LoggedStep.h"

#include "kit/CoutBuffer.h"
#include "kit/Format.h"

namespace vell_audio {

LoggedStep::LoggedStep(const char* file, int line, std::string attempt)
    : file_(file), line_(line), attempt_(std::move(attempt))
{
    kit::LogFilter(kit::LogAttempt, file_, line_, attempt_, false);
}

std::string LoggedStep::PrintError(const char* file, int line, long code, const std::string& attempt)
{
    // Without an attempt the space before it goes too, so the full stop follows the code directly.
    const std::string text = attempt.empty() ? kit::format("%s line %d: Error %ld.", file, line, code)
                                             : kit::format("%s line %d: Error %ld %s.", file, line, code, attempt.c_str());
    kit::CoutBuffer out;
    out << "[ERROR] " << text << kit::endl;
    return text;
}

} // namespace vell_audio
