#include "vell_core/JsonValue.h"

#include "Json.h"
#include "vell_core/JsonDocument.h"
#include "vell_core/JsonError.h"

namespace vell {
namespace {

const rapidjson::Value& NodeOf(const void* node)
{
    return *static_cast<const rapidjson::Value*>(node);
}

} // namespace

JsonValue::JsonValue(const void* node, const JsonDocument& document, std::string path)
    : node_(node), document_(&document), path_(std::move(path))
{
}

void JsonValue::Fail(const std::string& problem) const
{
    const char* root = document_->Wording().root;
    const std::string where = !path_.empty() ? path_ : root != nullptr ? root : "";
    const std::string& source = document_->Source();
    throw JsonError((source.empty() ? std::string() : source + ": ") + (where.empty() ? std::string() : where + ": ") +
                    problem);
}

void JsonValue::RequireObject_() const
{
    if (!NodeOf(node_).IsObject())
        Fail("must be an object");
}

bool JsonValue::Has(const char* name) const
{
    RequireObject_();
    return NodeOf(node_).HasMember(name);
}

JsonValue JsonValue::Member(const char* name) const
{
    RequireObject_();
    const rapidjson::Value& node = NodeOf(node_);
    const std::string path = path_.empty() ? name : path_ + "." + name;
    const auto found = node.FindMember(name);
    if (found == node.MemberEnd())
        JsonValue(node_, *document_, path).Fail(document_->Wording().missing);
    return JsonValue(&found->value, *document_, path);
}

std::vector<JsonValue> JsonValue::Elements() const
{
    const rapidjson::Value& node = NodeOf(node_);
    if (!node.IsArray())
        Fail("must be an array");
    std::vector<JsonValue> elements;
    elements.reserve(node.Size());
    for (rapidjson::SizeType i = 0; i < node.Size(); ++i)
        elements.push_back(JsonValue(&node[i], *document_, path_ + "[" + std::to_string(i) + "]"));
    return elements;
}

bool JsonValue::IsNull() const
{
    return NodeOf(node_).IsNull();
}

std::string JsonValue::String() const
{
    const rapidjson::Value& node = NodeOf(node_);
    if (!node.IsString())
        Fail("must be a string");
    return std::string(node.GetString(), node.GetStringLength());
}

bool JsonValue::Bool() const
{
    if (!NodeOf(node_).IsBool())
        Fail("must be true or false");
    return NodeOf(node_).GetBool();
}

int64_t JsonValue::Integer(int64_t min, int64_t max) const
{
    const std::string range = "from " + std::to_string(min) + " to " + std::to_string(max);
    if (!document_->Wording().rangeApart)
        return Integer(min, max, "must be a whole number " + range);
    if (!NodeOf(node_).IsInt64())
        Fail("must be a whole number");
    return Integer(min, max, "must be " + range);
}

int64_t JsonValue::Integer(int64_t min, int64_t max, const std::string& rule) const
{
    const rapidjson::Value& node = NodeOf(node_);
    if (!node.IsInt64())
        Fail(rule);
    const int64_t number = node.GetInt64();
    if (number < min || number > max)
        Fail(rule);
    return number;
}

uint64_t JsonValue::IntegerBits() const
{
    const rapidjson::Value& node = NodeOf(node_);
    if (node.IsInt64())
        return static_cast<uint64_t>(node.GetInt64());
    if (!node.IsUint64())
        Fail("must be a whole number");
    return node.GetUint64();
}

double JsonValue::Number() const
{
    if (!NodeOf(node_).IsNumber())
        Fail("must be a number");
    return NodeOf(node_).GetDouble();
}

} // namespace vell
