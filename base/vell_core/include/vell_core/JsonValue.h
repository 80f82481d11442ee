#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vell {

class JsonDocument;

// A value of a parsed JSON text with its member path ("songs[1].timeline"), valid while
// its document lives. Each accessor checks the type, and the range where there is one,
// before it reads; a refusal is a JsonError "<source>: <path>: <problem>" in the
// document's wording. A value belongs to the thread reading it: it builds its path
// step the first time a value is taken from it.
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
    struct Step;

    // node is a value of document's RapidJSON tree, opaque here so that RapidJSON stays
    // inside this library. Its path is kept as steps and spelt out only for a refusal:
    // a reader takes thousands of values that never fail.
    JsonValue(const void* node, const JsonDocument& document, std::shared_ptr<const Step> container, std::string name,
              int64_t index);
    void RequireObject_() const;
    // This value's own step, shared by the values taken from it.
    const std::shared_ptr<const Step>& Self_() const;
    std::string Path_() const;

    const void* node_;
    const JsonDocument* document_;
    // The step of the object or array holding this value; none for the root.
    std::shared_ptr<const Step> container_;
    // The member name, or the element index (-1 for a member or the root).
    std::string name_;
    int64_t index_;
    mutable std::shared_ptr<const Step> self_;
};

} // namespace vell
