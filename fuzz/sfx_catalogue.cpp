// The sound-effect catalogue: the shipped catalogue file as both of its readers take it,
// the asset file checked against a fixed schema, and the same text as a schema over a
// fixed asset file.
#include "TempFolder.h"

#include "sfx/AssetManager.h"
#include "sfx/BadFileException.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxManifest.h"
#include "vell_core/JsonDocument.h"
#include "vell_core/JsonError.h"
#include "vell_core/JsonSchema.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr char kSchema[] = R"({"type": "object", "required": ["filetype", "version", "assets"],
  "properties": {"filetype": {"type": "string"}, "version": {"type": "string"},
  "assets": {"type": "array", "items": {"type": "object", "required": ["type", "id", "group", "name", "filename"]}}}})";
constexpr char kAssets[] = R"({"filetype": "vell_assets", "version": "1.0", "assets": [
  {"type": "sound", "id": "a", "group": "g", "name": "n", "filename": "a.bin"}]})";

// The shipped data folder, with the schema, an asset file and its asset beside it.
const TempFolder& DataFolder()
{
    static const TempFolder folder;
    static const bool prepared = [] {
        std::filesystem::create_directories(folder / "vell_data/sfx");
        std::filesystem::create_directories(folder / "assets");
        WriteWholeFile(folder / "schema.json", kSchema);
        WriteWholeFile(folder / "assets/a.bin", "AAA");
        setenv("TESSALY_SFX_DATA", folder.Path().c_str(), 1);
        return true;
    }();
    (void)prepared;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TempFolder& folder = DataFolder();
    const std::string text(reinterpret_cast<const char*>(data), size);

    WriteWholeFile(folder / "vell_data/sfx/manifest.json", text);
    try {
        const vell::sfx::SfxManifest manifest;
    } catch (const std::exception&) {
    }
    const vell::audio::SfxManager manager;

    WriteWholeFile(folder / "assets.json", text);
    try {
        const vell::AssetManager assets(folder / "assets.json", folder / "schema.json", folder / "assets");
    } catch (const vell::BadFileException&) {
    }

    std::optional<vell::JsonDocument> schema;
    try {
        schema.emplace(text);
    } catch (const vell::JsonError&) {
        return 0;
    }
    try {
        vell::ValidateJsonSchema(vell::JsonDocument(kAssets), *schema);
    } catch (const vell::JsonError&) {
    }
    return 0;
}
