/*
 * Builds the message for text that fails to parse, for example "a.json: offset 12: not valid JSON:
 * " and the reason.
 */
#include "vell_core/JsonSyntaxError.h"

namespace vell {

// The base is initialised before the members, so the message has used reason before it is moved
// away.
JsonSyntaxError::JsonSyntaxError(const std::string& source, size_t offset, int code, std::string reason)
    : JsonError((source.empty() ? std::string() : source + ": ") + "offset " + std::to_string(offset) +
                ": not valid JSON: " + reason),
      offset_(offset), code_(code), reason_(std::move(reason))
{
}

} // namespace vell
