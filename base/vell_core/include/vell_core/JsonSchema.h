#pragma once

#include <optional>
#include <string>

namespace vell {

class JsonDocument;

// Where a document first breaks a JSON Schema: each location a JSON Pointer written
// as a URI fragment ("#/assets/0"), and the schema keyword broken ("required").
struct JsonSchemaViolation {
    std::string schemaPointer;
    std::string keyword;
    std::string documentPointer;
};

// Checks document against the JSON Schema (draft 4) that schema holds; the first
// violation, or none. A schema that is not an object throws JsonError.
std::optional<JsonSchemaViolation> ValidateJsonSchema(const JsonDocument& document, const JsonDocument& schema);

} // namespace vell
