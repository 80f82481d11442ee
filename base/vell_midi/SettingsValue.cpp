/*
 * Reads RapidJSON values with checked types and turns a mismatch into an exception that names the
 * member path. Member and Elements hand out new values with longer paths, so that a later Fail can
 * say where it happened. The values point into the parsed document without owning it, so it must
 * outlive them.
 */
#include "SettingsValue.h"

namespace vell_midi {

SettingsValue::SettingsValue(const rapidjson::Value& value, std::string path) : value_(&value), path_(std::move(path))
{
}

bool SettingsValue::Has(const char* name) const
{
    RequireObject_();
    return value_->HasMember(name);
}

SettingsValue SettingsValue::Member(const char* name) const
{
    const std::string path = path_.empty() ? name : path_ + "." + name;
    // Has refuses a non-object under this value's path; a missing member fails under its own.
    if (!Has(name))
        SettingsValue(*value_, path).Fail("missing");
    return SettingsValue((*value_)[name], path);
}

std::vector<SettingsValue> SettingsValue::Elements() const
{
    if (!value_->IsArray())
        Fail("must be an array");
    std::vector<SettingsValue> elements;
    for (rapidjson::SizeType i = 0; i < value_->Size(); ++i)
        elements.emplace_back((*value_)[i], path_ + "[" + std::to_string(i) + "]");
    return elements;
}

std::string SettingsValue::String() const
{
    if (!value_->IsString())
        Fail("must be a string");
    return std::string(value_->GetString(), value_->GetStringLength());
}

int64_t SettingsValue::Integer(int64_t min, int64_t max) const
{
    // Refuses 1.5, but also 1.0, which RapidJSON keeps as a double.
    if (!value_->IsInt64())
        Fail("must be a whole number");
    const int64_t number = value_->GetInt64();
    if (number < min || number > max)
        Fail("must be from " + std::to_string(min) + " to " + std::to_string(max));
    return number;
}

void SettingsValue::Fail(const std::string& problem) const
{
    throw std::runtime_error((path_.empty() ? std::string("top level") : path_) + ": " + problem);
}

void SettingsValue::RequireObject_() const
{
    if (!value_->IsObject())
        Fail("must be an object");
}

} // namespace vell_midi
