#pragma once

#include "Json.h"
#include "vell_core/JsonDocument.h"

namespace vell {

// The RapidJSON tree of a JsonDocument, for the readers inside this library.
struct JsonDocument::Parsed {
    rapidjson::Document document;
};

} // namespace vell
