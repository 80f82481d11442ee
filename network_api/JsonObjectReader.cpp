/*
 * Looks up members of one RapidJSON object and tests their type before reading them. A mismatch
 * clears ok_, after which Member_ finds nothing, so a caller can read all members in a row and
 * check ok() once at the end.
 */
#include "JsonObjectReader.h"

namespace vell::networking {

bool JsonObjectReader::ParseObject(const std::string& body, rapidjson::Document& document)
{
    // With the length given, a zero byte inside the body is parsed as content instead of ending
    // it.
    document.Parse(body.data(), body.size());
    return !document.HasParseError() && document.IsObject();
}

JsonObjectReader::JsonObjectReader(const rapidjson::Value& object)
{
    if (object.IsObject()) {
        // Only the address is kept: the value and its document must outlive the reader.
        object_ = &object;
        ok_ = true;
    }
}

const rapidjson::Value* JsonObjectReader::Member_(const char* key) const
{
    if (!ok_)
        return nullptr;
    const auto member = object_->FindMember(key);
    return member == object_->MemberEnd() ? nullptr : &member->value;
}

void JsonObjectReader::Text(const char* key, std::string& out)
{
    const rapidjson::Value* value = Member_(key);
    if (value != nullptr && value->IsString())
        out.assign(value->GetString(), value->GetStringLength());
    else
        ok_ = false;
}

void JsonObjectReader::OptionalText(const char* key, std::string& out)
{
    // Cleared before the lookup, so out is empty even after a failure, whereas Text leaves it
    // untouched.
    out.clear();
    const rapidjson::Value* value = Member_(key);
    if (value == nullptr || value->IsNull())
        return;
    if (value->IsString())
        out.assign(value->GetString(), value->GetStringLength());
    else
        ok_ = false;
}

const rapidjson::Value* JsonObjectReader::Object(const char* key)
{
    const rapidjson::Value* value = Member_(key);
    if (value != nullptr && value->IsObject())
        return value;
    ok_ = false;
    return nullptr;
}

const rapidjson::Value* JsonObjectReader::Array(const char* key)
{
    const rapidjson::Value* value = Member_(key);
    // A missing member returns null with ok_ unchanged, but a JSON null is no array and fails the
    // reader.
    if (value == nullptr || value->IsArray())
        return value;
    ok_ = false;
    return nullptr;
}

} // namespace vell::networking
