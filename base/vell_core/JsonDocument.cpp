#include "vell_core/JsonDocument.h"

#include "Json.h"
#include "vell_core/JsonSyntaxError.h"

namespace vell {

struct JsonDocument::Parsed {
    rapidjson::Document document;
};

JsonDocument::JsonDocument(const std::string& text, std::string source, JsonWording wording)
    : parsed_(std::make_unique<Parsed>()), source_(std::move(source)), wording_(wording)
{
    rapidjson::Document& document = parsed_->document;
    document.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag |
                   rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError())
        throw JsonSyntaxError(source_, document.GetErrorOffset(),
                              rapidjson::GetParseError_En(document.GetParseError()));
}

JsonDocument::~JsonDocument() = default;

JsonValue JsonDocument::Root() const
{
    const rapidjson::Value& root = parsed_->document;
    return JsonValue(&root, *this, "");
}

} // namespace vell
