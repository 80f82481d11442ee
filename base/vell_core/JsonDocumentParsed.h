#pragma once

#include "Json.h"
#include "vell_core/JsonDocument.h"

namespace vell {

// How every JSON text of this library is parsed: its UTF-8 checked, without recursion,
// each number handed over as its text (see NumberConvertingHandler).
constexpr unsigned kJsonParseFlags =
    rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

// The RapidJSON tree of a JsonDocument, for the readers inside this library.
struct JsonDocument::Parsed {
    rapidjson::Document document;
};

} // namespace vell
