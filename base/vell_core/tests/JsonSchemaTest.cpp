/*
 * Checks schema validation by running small documents against one parsed schema and comparing the
 * violation that comes back. A violation names the subschema, the keyword that failed in it and
 * the place in the document, and a valid document gives an empty optional. A schema that is itself
 * unusable is reported differently, by an exception that carries the schema's file name.
 */
#include "vell_core/JsonDocument.h"
#include "vell_core/JsonError.h"
#include "vell_core/JsonSchema.h"

#include <gtest/gtest.h>

namespace {

const char* const kSchema = R"({
  "type": "object",
  "required": ["filetype", "assets"],
  "properties": {
    "filetype": {"type": "string"},
    "count": {"type": "integer", "minimum": 1},
    "assets": {"type": "array", "items": {"type": "object", "required": ["id"]}}
  }
})";

TEST(JsonSchema, ReportsTheFirstViolationWithItsKeywordAndBothPointers)
{
    // Both pointers start at "#" for the root, and array positions count from 0: the second asset,
    // which lacks its id, is "#/assets/1", while the schema side stops at "items" because one
    // subschema serves every element.
    const struct Row {
        const char* document;
        const char* schemaPointer; // empty: valid
        const char* keyword;
        const char* documentPointer;
    } rows[] = {
        {R"({"filetype": "x", "assets": [{"id": "a"}], "count": 2})", "", "", ""},
        {R"({"assets": []})", "#", "required", "#"},
        {R"({"filetype": 7, "assets": []})", "#/properties/filetype", "type", "#/filetype"},
        {R"({"filetype": "x", "assets": [{"id": "a"}, {}]})", "#/properties/assets/items", "required", "#/assets/1"},
        {R"({"filetype": "x", "assets": [], "count": 0})", "#/properties/count", "minimum", "#/count"},
    };
    const vell::JsonDocument schema(kSchema, "schema");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.document);
        // The document is a temporary that is gone after this statement, so the violation read
        // below must not refer into it.
        const auto violation = vell::ValidateJsonSchema(vell::JsonDocument(row.document), schema);
        if (*row.schemaPointer == '\0') {
            EXPECT_FALSE(violation.has_value());
            continue;
        }
        ASSERT_TRUE(violation.has_value());
        EXPECT_EQ(violation->schemaPointer, row.schemaPointer);
        EXPECT_EQ(violation->keyword, row.keyword);
        EXPECT_EQ(violation->documentPointer, row.documentPointer);
    }
}

TEST(JsonSchema, ASchemaThatIsNotAnObjectIsRefused)
{
    try {
        vell::ValidateJsonSchema(vell::JsonDocument("{}"), vell::JsonDocument("[1]", "schema.json"));
        FAIL() << "no exception";
    } catch (const vell::JsonError& e) {
        EXPECT_STREQ(e.what(), "schema.json: must be an object");
    }
}

} // namespace
