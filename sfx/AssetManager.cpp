#include "sfx/AssetManager.h"

#include "sfx/BadFileException.h"
#include "vell_core/JsonDocument.h"
#include "vell_core/JsonError.h"
#include "vell_core/JsonSchema.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace vell {
namespace {

constexpr const char* kFailedValidation = "Asset Manager Failed Validation";

// A file that cannot be opened reads as an empty text, which then fails as JSON.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<unsigned char> ReadAssetFile(const std::string& folder, const std::string& filename)
{
    const std::filesystem::path relative(filename);
    const std::string joined = (std::filesystem::path(folder) / relative).string();
    bool outside = relative.is_absolute() || relative.has_root_path();
    for (const std::filesystem::path& part : relative)
        outside = outside || part == "..";
    if (outside)
        throw BadFileException("Unable to read file " + joined);
    std::ifstream in(joined, std::ios::binary);
    if (!in)
        throw BadFileException("Unable to read file " + joined);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only versions 0.x and 1.0 hold assets this catalogue reads; the numbers count
// by their low eight bits.
bool Readable(const std::string& version)
{
    int major = 0;
    int minor = 0;
    if (std::sscanf(version.c_str(), "%d.%d", &major, &minor) != 2)
        return false;
    const auto majorBits = static_cast<unsigned char>(major);
    const auto minorBits = static_cast<unsigned char>(minor);
    return majorBits == 0 || (majorBits == 1 && minorBits == 0);
}

bool IsFileType(const JsonValue& root)
{
    if (!root.Has("filetype"))
        return false;
    try {
        return root.Member("filetype").String() == "vell_assets";
    } catch (const JsonError&) {
        return false;
    }
}

} // namespace

AssetManager::AssetManager(const std::string& assetFile, const std::string& schemaFile,
                           const std::string& assetFolder)
{
    Load_(ReadText(assetFile), ReadText(schemaFile), assetFolder);
}

void AssetManager::Load_(const std::string& assetText, const std::string& schemaText, const std::string& assetFolder)
{
    std::optional<JsonDocument> schema;
    try {
        schema.emplace(schemaText);
    } catch (const JsonError&) {
        throw BadFileException("Asset Manager Schema Document is not Valid");
    }
    std::optional<JsonDocument> assets;
    try {
        assets.emplace(assetText, kFailedValidation);
    } catch (const JsonError&) {
        throw BadFileException(kFailedValidation);
    }
    std::optional<JsonSchemaViolation> violation;
    try {
        violation = ValidateJsonSchema(*assets, *schema);
    } catch (const JsonError&) {
        throw BadFileException("Asset Manager Schema Document is not Valid");
    }
    if (violation)
        throw BadFileException(std::string(kFailedValidation) + ": Invalid schema: " + violation->schemaPointer +
                               "\nInvalid keyword: " + violation->keyword +
                               "\nInvalid document: " + violation->documentPointer + "\n");

    // The caller's schema may leave members out: what is missing or of another type
    // is refused with the shared reader's words.
    try {
        const JsonValue root = assets->Root();
        if (!IsFileType(root))
            throw BadFileException("Wrong File Type String");
        if (!Readable(root.Member("version").String()))
            return;
        for (const JsonValue& entry : root.Member("assets").Elements()) {
            // In the order of the entry, so the first refusal is the one named.
            const std::string type = entry.Member("type").String();
            const std::string id = entry.Member("id").String();
            const std::string group = entry.Member("group").String();
            const std::string name = entry.Member("name").String();
            const std::string filename = entry.Member("filename").String();
            AssetDescriptor descriptor(type, id, group, name, filename);
            std::vector<unsigned char> bytes = ReadAssetFile(assetFolder, filename);
            if (!assets_.count(id))
                assets_.emplace(id, std::make_unique<Asset>(std::move(descriptor), std::move(bytes)));
        }
    } catch (const JsonError& e) {
        throw BadFileException(e.what());
    }
}

const Asset& AssetManager::GetAsset(const std::string& id) const
{
    return *assets_.at(id);
}

} // namespace vell
