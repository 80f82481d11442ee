#pragma once

#include "vell_core/JsonValue.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace vell::networking {

// Parses a reply body and hands its top-level value to read. False when the body is not
// JSON or read met a member it could not take (a vell::JsonError): the caller then keeps
// no record at all rather than a half-read one.
bool ReadReply(const std::string& body, const std::function<void(const vell::JsonValue& top)>& read);

// Members the service may leave out or send as null. object must be an object.
// A text: empty when left out; otherwise it must be a string.
std::string OptionalText(const vell::JsonValue& object, const char* key);
// An array: no elements when left out; otherwise it must be an array.
std::vector<vell::JsonValue> OptionalElements(const vell::JsonValue& object, const char* key);
// A number: 0 when left out; otherwise an integer within int64 or uint64 range, of which
// out keeps the low bits of its width.
template <typename Int>
void OptionalInteger(const vell::JsonValue& object, const char* key, Int& out)
{
    static_assert(std::is_integral_v<Int>, "integer members only");
    out = 0;
    if (object.Has(key) && !object.Member(key).IsNull())
        out = static_cast<Int>(object.Member(key).IntegerBits());
}

} // namespace vell::networking
