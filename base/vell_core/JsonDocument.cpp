#include "vell_core/JsonDocument.h"

#include "Json.h"
#include "JsonDocumentParsed.h"
#include "NumberConvertingHandler.h"
#include "vell_core/JsonSyntaxError.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>

namespace vell {
namespace {

// Fills a document from the text through the reader and NumberConvertingHandler;
// Document::Populate calls it with the document to fill.
class Reading {
public:
    explicit Reading(const std::string& text) : text_(text) {}

    bool operator()(rapidjson::Document& document)
    {
        rapidjson::MemoryStream bytes(text_.data(), text_.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
        vell_core_detail::NumberConvertingHandler<rapidjson::Document> handler(document);
        rapidjson::Reader reader;
        result_ = reader.Parse<kJsonParseFlags>(stream, handler);
        tooBig_ = handler.TooBig();
        return !result_.IsError();
    }

    const rapidjson::ParseResult& Result() const { return result_; }
    bool TooBig() const { return tooBig_; }

private:
    const std::string& text_;
    rapidjson::ParseResult result_;
    bool tooBig_ = false;
};

} // namespace

JsonDocument::JsonDocument(const std::string& text, std::string source, JsonWording wording)
    : parsed_(std::make_unique<Parsed>()), source_(std::move(source)), wording_(wording)
{
    Reading reading(text);
    parsed_->document.Populate(reading);
    const rapidjson::ParseResult& result = reading.Result();
    if (!result.IsError())
        return;
    // A number the handler refused ends the parse where that number starts, as
    // RapidJSON's own refusal of a number too big does.
    const rapidjson::ParseErrorCode code = reading.TooBig() ? rapidjson::kParseErrorNumberTooBig : result.Code();
    throw JsonSyntaxError(source_, result.Offset(), static_cast<int>(code), rapidjson::GetParseError_En(code));
}

JsonDocument::JsonDocument(std::string source, JsonWording wording)
    : parsed_(std::make_unique<Parsed>()), source_(std::move(source)), wording_(wording)
{
}

JsonDocument::~JsonDocument() = default;

JsonValue JsonDocument::Root() const
{
    const rapidjson::Value& root = parsed_->document;
    return JsonValue(&root, *this, nullptr, {}, -1);
}

} // namespace vell
