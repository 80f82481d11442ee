#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vell {

class JsonDocument;

// A value of a parsed JSON text with its member path ("songs[1].timeline"), valid while
// its document lives. Each accessor checks the type, and the range where there is one,
// before it reads; a refusal is a JsonError "<source>: <path>: <problem>" in the
// document's wording.
class JsonValue {
public:
    bool Has(const char* name) const;
    JsonValue Member(const char* name) const;
    std::vector<JsonValue> Elements() const;

    bool IsNull() const;
    std::string String() const;
    bool Bool() const;
    int64_t Integer(int64_t min, int64_t max) const;
    // The same with the rule to name when the value breaks it.
    int64_t Integer(int64_t min, int64_t max, const std::string& rule) const;
    // A whole number anywhere from the least int64 to the greatest uint64 as the 64 bits
    // of its two's complement, for a reader that keeps only the low bits it has room for.
    uint64_t IntegerBits() const;
    double Number() const;

    [[noreturn]] void Fail(const std::string& problem) const;

private:
    friend class JsonDocument;

    // node is a value of document's RapidJSON tree, opaque here so that RapidJSON stays
    // inside this library.
    JsonValue(const void* node, const JsonDocument& document, std::string path);
    void RequireObject_() const;

    const void* node_;
    const JsonDocument* document_;
    std::string path_;
};

} // namespace vell
