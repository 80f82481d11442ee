/*
 * Finds the shipped manifest.json, parses it and checks the parts that its readers share. A reader
 * goes from Folder to Load, then takes Metadata from the document's root and hands that to Count
 * and RequireSupportedVersion. A file that does not exist is a normal outcome, reported as null;
 * one that exists but cannot be read or parsed is an exception.
 */
#include "SfxCatalogueFile.h"

#include "vell_core/FileVersion.h"
#include "vell_core/JsonError.h"
#include "vell_core/JsonSyntaxError.h"
#include "vell_paths/Paths.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace vell::sfx {
namespace {

constexpr const char* kParseError = "Error parsing sound effects manifest";

// The fallback of 1.0 lies below the lowest version that RequireSupportedVersion accepts, so a
// manifest without a usable version is refused there, not here.
cmn::FileVersion VersionOf(const vell::JsonValue& metadata)
{
    if (!metadata.Has("version"))
        return cmn::FileVersion(1, 0);
    try {
        return cmn::FileVersion(metadata.Member("version").String());
    } catch (const vell::JsonError&) {
    } catch (const std::invalid_argument&) {
    }
    return cmn::FileVersion(1, 0);
}

} // namespace

std::string SfxCatalogueFile::Folder()
{
    return (vell::paths::SfxDataBasePath() + QStringLiteral("/vell_data/sfx")).toStdString();
}

std::unique_ptr<vell::JsonDocument> SfxCatalogueFile::Load(const std::string& folder)
{
    const std::string path = folder + "/manifest.json";
    if (!std::filesystem::exists(path)) {
        std::cout << "No SFX Manifest Found. Returning with no SFX in Manager.\n";
        return nullptr;
    }
    // Binary mode hands the parser the file's bytes as they are, without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(kParseError);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return std::make_unique<vell::JsonDocument>(std::move(text), kParseError);
    } catch (const vell::JsonSyntaxError&) {
        throw std::runtime_error(kParseError);
    }
}

vell::JsonValue SfxCatalogueFile::Metadata(const vell::JsonValue& root)
{
    if (!root.Has("metadata"))
        throw std::runtime_error("No metadata available for sound effects");
    return root.Member("metadata");
}

int64_t SfxCatalogueFile::Count(const vell::JsonValue& metadata, const char* name)
{
    return metadata.Has(name) ? metadata.Member(name).Integer(0, std::numeric_limits<int64_t>::max()) : 0;
}

void SfxCatalogueFile::RequireSupportedVersion(const vell::JsonValue& metadata)
{
    const cmn::FileVersion version = VersionOf(metadata);
    // The range is half open: 1.1 and 1.9 pass, 1.0 and 2.0 throw.
    if (version < cmn::FileVersion(1, 1) || version >= cmn::FileVersion(2, 0))
        throw std::runtime_error("Unsupported sfx manifest version");
}

} // namespace vell::sfx
