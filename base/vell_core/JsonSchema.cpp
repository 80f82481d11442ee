/*
 * Checks a parsed JSON document against a schema held in another one and reports the first
 * violation, or nothing when it conforms.
 */
#include "vell_core/JsonSchema.h"

#include "Json.h"
#include "JsonDocumentParsed.h"

#include <rapidjson/schema.h>

namespace vell {
namespace {

// Gives a pointer in its URI form, such as "#/songs/1".
std::string UriFragment(const rapidjson::Pointer& pointer)
{
    rapidjson::StringBuffer text;
    pointer.StringifyUriFragment(text);
    return std::string(text.GetString(), text.GetSize());
}

} // namespace

std::optional<JsonSchemaViolation> ValidateJsonSchema(const JsonDocument& document, const JsonDocument& schema)
{
    if (!schema.parsed_->document.IsObject())
        schema.Root().Fail("must be an object");
    // The validator refers to this compiled schema, so it must be declared first and outlive it.
    const rapidjson::SchemaDocument schemaDocument(schema.parsed_->document);
    rapidjson::SchemaValidator validator(schemaDocument);
    // Accept walks the document and feeds each value to the validator, stopping as soon as one is
    // refused.
    if (document.parsed_->document.Accept(validator))
        return std::nullopt;
    return JsonSchemaViolation{UriFragment(validator.GetInvalidSchemaPointer()), validator.GetInvalidSchemaKeyword(),
                               UriFragment(validator.GetInvalidDocumentPointer())};
}

} // namespace vell
