#pragma once

#include "vell_core/JsonValue.h"
#include "vell_core/JsonWording.h"

#include <memory>
#include <optional>
#include <string>

namespace vell_core_detail {
class ShowDataDocument;
}

namespace vell {

struct JsonSchemaViolation;

// A parsed JSON text, which owns the values read from it. Parsing checks the UTF-8 and
// does not recurse, so that deep nesting cannot exhaust the stack.
class JsonDocument {
public:
    // Throws JsonSyntaxError when text is not JSON. source names the text at the start
    // of every refusal; an empty one names nothing.
    explicit JsonDocument(const std::string& text, std::string source = {}, JsonWording wording = {});
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    JsonValue Root() const;
    const std::string& Source() const { return source_; }
    const JsonWording& Wording() const { return wording_; }

private:
    struct Parsed;
    friend class vell_core_detail::ShowDataDocument;
    friend std::optional<JsonSchemaViolation> ValidateJsonSchema(const JsonDocument& document,
                                                                 const JsonDocument& schema);

    // An empty tree, for a reader of this library that parses into it itself.
    JsonDocument(std::string source, JsonWording wording);

    std::unique_ptr<Parsed> parsed_;
    std::string source_;
    JsonWording wording_;
};

} // namespace vell
