#pragma once

#include <string>

namespace kit {

// The two records of a logged step: before the call, and after it succeeded.
enum LogStep {
    LogAttempt,
    LogSuccess,
};

// Records one step of a library call in the debug log, which is printed on the
// console only when the environment sets TESSALY_LOG_STEPS=1. The flag is kept
// for the callers' sake and changes nothing.
void LogFilter(LogStep step, const char* file, int line, const std::string& text, bool flag);

} // namespace kit
