#pragma once

#include "SettingsJson.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vell_midi {

// A value of a settings file being read, with its member path ("commands[2].note").
// Each accessor checks the type and range before it reads, and a refusal is a
// std::runtime_error "<path>: <problem>".
class SettingsValue {
public:
    SettingsValue(const rapidjson::Value& value, std::string path);

    bool Has(const char* name) const;
    SettingsValue Member(const char* name) const;
    std::vector<SettingsValue> Elements() const;
    std::string String() const;
    int64_t Integer(int64_t min, int64_t max) const;

    [[noreturn]] void Fail(const std::string& problem) const;

private:
    void RequireObject_() const;

    const rapidjson::Value* value_;
    std::string path_;
};

} // namespace vell_midi
