#pragma once

#include "vell_core/JsonValue.h"

#include <functional>
#include <string>

namespace vell_midi {

// One small settings file of this library: a JSON object with "format" and
// "formatVersion" 1. A settings file must never stop the program: a missing one means
// the defaults, silently; one that cannot be read or is corrupt means the defaults and
// one line on standard error, and it stays as it is until the next change rewrites it.
class SettingsFile {
public:
    SettingsFile(std::string path, std::string format);

    const std::string& GetPath() const { return path_; }

    // Hands the checked root object to read, whose refusals name the member path
    // ("commands[2].note: missing"). False when the file is missing, or when it or read
    // refused it (reported on standard error); read's results are then to be thrown away.
    bool Read(const std::function<void(const vell::JsonValue& root)>& read) const;
    // Writes "format", "formatVersion" and then members, the JSON text of the
    // members after the root's opening brace, atomically; throws std::runtime_error
    // naming the path when that fails.
    void Write(const std::string& members) const;

private:
    void Report_(const std::string& defect) const;

    std::string path_;
    std::string format_;
};

} // namespace vell_midi
