#pragma once

#include "Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vell_core_detail {

// A value of a JSON file being read, with its member path ("songs[1].timeline"), so
// that every refusal is the one line "<file>: <path>: <problem>". Each accessor
// checks the type before it reads.
class JsonValue {
public:
    // Parses text (UTF-8 checked; no recursion, so deep nesting cannot exhaust the
    // stack); a parse error names the offset.
    static rapidjson::Document Parse(const std::string& text, const std::string& file);

    JsonValue(const rapidjson::Value& value, const std::string& file, std::string path);

    bool Has(const char* name) const;
    JsonValue Member(const char* name) const;
    std::vector<JsonValue> Elements() const;

    std::string String() const;
    bool Bool() const;
    int64_t Integer(int64_t min, int64_t max) const;
    // The same with the rule to name when the value breaks it.
    int64_t Integer(int64_t min, int64_t max, const std::string& rule) const;
    double Number() const;

    // Throws std::runtime_error "<file>: <path>: <problem>".
    [[noreturn]] void Fail(const std::string& problem) const;
    const std::string& File() const { return *file_; }
    const std::string& Path() const { return path_; }

private:
    void RequireObject_() const;

    const rapidjson::Value* value_;
    const std::string* file_;
    std::string path_;
};

// The version of a file of the given format after checking "format" and that
// "formatVersion" is a whole number from 1; the caller refuses newer versions.
int64_t FormatVersion(const JsonValue& root, const char* format);

} // namespace vell_core_detail
