/*
 * Reads a RapidJSON tree through typed, checked calls whose errors name the place of the bad
 * value. A JsonValue points at its node and its document without owning them, so the document must
 * outlive it and stay where it is. Member and Elements pass each child a shared chain of steps
 * leading up to the root. When a check fails, Fail turns that chain into a path and throws
 * JsonError.
 */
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

// One step of a value's path below the object or array holding it; the root has none.
struct JsonValue::Step {
    // Shared ownership keeps the steps above alive after the JsonValue that made them is gone, as
    // with temporaries in chained calls. Null for the root.
    std::shared_ptr<const Step> container;
    std::string name;
    // From 0 for an array element, whose name is empty; -1 for a member or the root.
    int64_t index;

    // As the readers have always spelt it: "songs[1].timeline".
    static std::string Path(const std::shared_ptr<const Step>& container, const std::string& name, int64_t index)
    {
        if (!container)
            return {};
        // The recursion ends at the root, which gives an empty text, so "songs" gets no leading
        // dot. Its element 1 adds "[1]", and a member of that adds ".timeline".
        const std::string above = Path(container->container, container->name, container->index);
        if (index >= 0)
            return above + "[" + std::to_string(index) + "]";
        return above.empty() ? name : above + "." + name;
    }
};

JsonValue::JsonValue(const void* node, const JsonDocument& document, std::shared_ptr<const Step> container,
                     std::string name, int64_t index)
    : node_(node), document_(&document), container_(std::move(container)), name_(std::move(name)), index_(index)
{
}

// Made when the first child is asked for and then shared by all children, so a value that is only
// read costs no allocation here.
const std::shared_ptr<const JsonValue::Step>& JsonValue::Self_() const
{
    if (!self_)
        self_ = std::make_shared<const Step>(Step{container_, name_, index_});
    return self_;
}

std::string JsonValue::Path_() const
{
    return Step::Path(container_, name_, index_);
}

void JsonValue::Fail(const std::string& problem) const
{
    const char* root = document_->Wording().root;
    const std::string path = Path_();
    // The root's path is empty; the document's wording may supply a name for it, and without one
    // the message gives no place.
    const std::string where = !path.empty() ? path : root != nullptr ? root : "";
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
    const auto found = node.FindMember(name);
    // A temporary value stands for the absent member, so that the message carries the member's
    // path and not the object's. It borrows the object's node, which Fail does not read. Fail
    // throws, so found is valid below.
    if (found == node.MemberEnd())
        JsonValue(node_, *document_, Self_(), name, -1).Fail(document_->Wording().missing);
    return JsonValue(&found->value, *document_, Self_(), name, -1);
}

std::vector<JsonValue> JsonValue::Elements() const
{
    const rapidjson::Value& node = NodeOf(node_);
    if (!node.IsArray())
        Fail("must be an array");
    std::vector<JsonValue> elements;
    elements.reserve(node.Size());
    for (rapidjson::SizeType i = 0; i < node.Size(); ++i)
        elements.push_back(JsonValue(&node[i], *document_, Self_(), {}, i));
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
    // The length is passed along because a JSON string may contain a zero character, where a plain
    // C string would end.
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
    const rapidjson::Value& node = NodeOf(node_);
    if (node.IsInt64() && node.GetInt64() >= min && node.GetInt64() <= max)
        return node.GetInt64();
    // The rule is spelt out only for a refusal.
    const std::string range = "from " + std::to_string(min) + " to " + std::to_string(max);
    // The wording decides how a refusal reads. For 12 with limits 1 and 10 it is "must be a whole
    // number from 1 to 10", or just "must be from 1 to 10" when kind and range are told apart.
    if (!document_->Wording().rangeApart)
        Fail("must be a whole number " + range);
    if (!node.IsInt64())
        Fail("must be a whole number");
    Fail("must be " + range);
}

// Here the caller's rule is the whole complaint, for a wrong kind as well as for a number out of
// range.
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

// Accepts the signed and unsigned 64-bit ranges together. A negative number keeps its two's
// complement bits, so -1 comes back as 18446744073709551615, the same as that number itself.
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
    // Whole numbers are accepted too; beyond 2^53 the conversion to double may round them.
    return NodeOf(node_).GetDouble();
}

} // namespace vell
