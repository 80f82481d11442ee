/*
 * Prints each logged step as one console line, but only while the environment variable
 * TESSALY_LOG_STEPS is exactly "1".
 */
#include "kit/LogFilter.h"

#include "kit/CoutBuffer.h"

#include <cstdlib>
#include <cstring>

namespace kit {
namespace {

bool StepsArePrinted()
{
    const char* value = std::getenv("TESSALY_LOG_STEPS");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

} // namespace

void LogFilter(LogStep step, const char* file, int line, const std::string& text, bool)
{
    // The variable is looked up again on each call.
    if (!StepsArePrinted())
        return;
    CoutBuffer out;
    // A step other than LogAttempt is printed as a success.
    out << "[STEP] " << file << " line " << line << ": " << (step == LogAttempt ? "attempt " : "success ") << text
        << endl;
}

} // namespace kit
