/*
 * Writes JSON strings and arrays as text for writers that do their own layout.
 */
#include "JsonText.h"

#include "Json.h"

namespace vell_core_detail {

std::string JsonQuote(const std::string& text)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      rapidjson::kWriteValidateEncodingFlag>
        writer(buffer);
    // The validating flag makes String return false at a broken UTF-8 sequence; what the buffer
    // holds by then is dropped.
    if (!writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size())))
        throw std::invalid_argument("the text \"" + text + "\" is not valid UTF-8");
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Items must already be JSON text, as nothing is quoted here. The opening bracket gets no indent,
// so it can follow a key on the same line.
std::string JsonArray(const std::vector<std::string>& items, const std::string& indent)
{
    if (items.empty())
        return "[]";
    std::string text = "[\n";
    for (size_t i = 0; i < items.size(); ++i)
        text += indent + "  " + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
    return text + indent + "]";
}

} // namespace vell_core_detail
