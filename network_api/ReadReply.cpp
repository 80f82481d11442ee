/*
 * Turns a parse error or a wrongly typed member into a plain false, and checks that an optional
 * member is present before asking for it.
 */
#include "ReadReply.h"

#include "vell_core/JsonDocument.h"
#include "vell_core/JsonError.h"

namespace vell::networking {

bool ReadReply(const std::string& body, const std::function<void(const vell::JsonValue& top)>& read)
{
    try {
        const vell::JsonDocument document(body);
        read(document.Root());
        return true;
    } catch (const vell::JsonError&) {
        // Only JsonError ends here; any other exception from read goes on to the caller.
        return false;
    }
}

std::string OptionalText(const vell::JsonValue& object, const char* key)
{
    if (!object.Has(key) || object.Member(key).IsNull())
        return {};
    return object.Member(key).String();
}

std::vector<vell::JsonValue> OptionalElements(const vell::JsonValue& object, const char* key)
{
    if (!object.Has(key))
        return {};
    return object.Member(key).Elements();
}

} // namespace vell::networking
