#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <type_traits>

namespace vell::networking {

// Reads the members of one JSON object of a reply, checking each member's type before it
// is touched (RapidJSON asserts on a wrong type). The first mismatch makes ok() false for
// good; a reader then returns no record at all rather than a half-read one.
class JsonObjectReader {
public:
    // Parses the whole body as strict JSON; false unless it is an object.
    static bool ParseObject(const std::string& body, rapidjson::Document& document);

    // The value must be an object; otherwise the reader starts failed.
    explicit JsonObjectReader(const rapidjson::Value& object);

    bool ok() const { return ok_; }

    // A required text: must be a string.
    void Text(const char* key, std::string& out);
    // An optional text: a string, null or missing (then empty).
    void OptionalText(const char* key, std::string& out);
    // A number: missing or null reads 0; otherwise an integer within int64 or uint64 range,
    // of which out keeps the low bits of its width.
    template <typename Int>
    void Integer(const char* key, Int& out);
    // A required object member; null (and the reader failed) when absent or not an object.
    const rapidjson::Value* Object(const char* key);
    // An array member; null when missing (an empty list), failed when not an array.
    const rapidjson::Value* Array(const char* key);

private:
    const rapidjson::Value* Member_(const char* key) const;

    const rapidjson::Value* object_ = nullptr;
    bool ok_ = false;
};

template <typename Int>
void JsonObjectReader::Integer(const char* key, Int& out)
{
    static_assert(std::is_integral_v<Int>, "integer members only");
    out = 0;
    const rapidjson::Value* value = Member_(key);
    if (value == nullptr || value->IsNull())
        return;
    if (value->IsInt64())
        out = static_cast<Int>(value->GetInt64());
    else if (value->IsUint64())
        out = static_cast<Int>(value->GetUint64());
    else
        ok_ = false;
}

} // namespace vell::networking
