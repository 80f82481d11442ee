#pragma once

#include "vell_audio/VELLAudioError.h"

#include "kit/LogFilter.h"

#include <string>

namespace vell_audio {

// One logged call of the sound layer or of a decoding library: the attempt is
// logged when the step is made; Check logs the success or reports the failure
// with the step's file, line and attempt text.
class LoggedStep {
public:
    LoggedStep(const char* file, int line, std::string attempt);

    // 0 is success. Any other code prints "[ERROR] <text>" as one console line
    // and throws Error with the text.
    template <class Error = VELLAudioError>
    void Check(long code) const
    {
        if (code != 0)
            Fail<Error>(file_, line_, code, attempt_);
        kit::LogFilter(kit::LogSuccess, file_, line_, attempt_, false);
    }

    template <class Error = VELLAudioError>
    [[noreturn]] static void Fail(const char* file, int line, long code, const std::string& attempt)
    {
        throw Error(PrintError(file, line, code, attempt));
    }

    // "<file> line <n>: Error <code> <attempt>." ("... Error <code>." without an
    // attempt), printed after "[ERROR] " and returned.
    static std::string PrintError(const char* file, int line, long code, const std::string& attempt);

private:
    const char* file_;
    int line_;
    std::string attempt_;
};

} // namespace vell_audio
