#include "JsonValue.h"

#include <limits>

namespace vell_core_detail {

rapidjson::Document JsonValue::Parse(const std::string& text, const std::string& file)
{
    rapidjson::Document document;
    document.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag |
                   rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError())
        throw std::runtime_error(file + ": offset " + std::to_string(document.GetErrorOffset()) +
                                 ": not valid JSON: " + rapidjson::GetParseError_En(document.GetParseError()));
    return document;
}

JsonValue::JsonValue(const rapidjson::Value& value, const std::string& file, std::string path)
    : value_(&value), file_(&file), path_(std::move(path))
{
}

void JsonValue::Fail(const std::string& problem) const
{
    throw std::runtime_error(*file_ + ": " + (path_.empty() ? std::string() : path_ + ": ") + problem);
}

void JsonValue::RequireObject_() const
{
    if (!value_->IsObject())
        Fail("must be an object");
}

bool JsonValue::Has(const char* name) const
{
    RequireObject_();
    return value_->HasMember(name);
}

JsonValue JsonValue::Member(const char* name) const
{
    RequireObject_();
    const std::string path = path_.empty() ? name : path_ + "." + name;
    const auto found = value_->FindMember(name);
    if (found == value_->MemberEnd())
        JsonValue(*value_, *file_, path).Fail("is missing");
    return JsonValue(found->value, *file_, path);
}

std::vector<JsonValue> JsonValue::Elements() const
{
    if (!value_->IsArray())
        Fail("must be an array");
    std::vector<JsonValue> elements;
    elements.reserve(value_->Size());
    for (rapidjson::SizeType i = 0; i < value_->Size(); ++i)
        elements.emplace_back((*value_)[i], *file_, path_ + "[" + std::to_string(i) + "]");
    return elements;
}

std::string JsonValue::String() const
{
    if (!value_->IsString())
        Fail("must be a string");
    return std::string(value_->GetString(), value_->GetStringLength());
}

bool JsonValue::Bool() const
{
    if (!value_->IsBool())
        Fail("must be true or false");
    return value_->GetBool();
}

int64_t JsonValue::Integer(int64_t min, int64_t max) const
{
    return Integer(min, max, "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
}

int64_t JsonValue::Integer(int64_t min, int64_t max, const std::string& rule) const
{
    if (!value_->IsInt64())
        Fail(rule);
    const int64_t number = value_->GetInt64();
    if (number < min || number > max)
        Fail(rule);
    return number;
}

double JsonValue::Number() const
{
    if (!value_->IsNumber())
        Fail("must be a number");
    return value_->GetDouble();
}

int64_t FormatVersion(const JsonValue& root, const char* format)
{
    const JsonValue formatMember = root.Member("format");
    if (formatMember.String() != format)
        formatMember.Fail(std::string("must be \"") + format + "\"");
    return root.Member("formatVersion").Integer(1, std::numeric_limits<int32_t>::max());
}

} // namespace vell_core_detail

