/*
 * Reads the catalogue into a primary and an ambient list and answers lookups by effect id for
 * path, type and display name. Everything is loaded in the constructor, which throws when an
 * entry's file is not on disk, so a finished object lists only files that were found at that time.
 * Without a manifest both lists stay empty and the lookups find nothing.
 */
#include "sfx/SfxManifest.h"

#include "SfxCatalogueFile.h"

#include "vell_core/JsonDocument.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <vector>

namespace vell::sfx {
namespace {

using vell::audio::SfxType;
using vell::audio::sfx::SfxVector;

std::string Slashed(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace

// An exception from the first load ends the construction, so when both lists have missing files
// the message names only the ambient ones.
SfxManifest::SfxManifest()
{
    loadFromFile_(SfxType::AMBIENT);
    loadFromFile_(SfxType::PRIMARY);
}

bool SfxManifest::HasEffectId(const std::string& id) const
{
    constexpr size_t kNone = std::numeric_limits<size_t>::max();
    return soundEffects_.Find(id.c_str()) != kNone || ambientEffects_.Find(id.c_str()) != kNone;
}

std::optional<std::string> SfxManifest::displayName(const std::string& id)
{
    const auto found = displayNames_.find(id);
    if (found == displayNames_.end())
        return std::nullopt;
    return found->second;
}

// No value means that the id is in neither list; an empty string means that it is listed but has
// no path. The primary list is searched first and wins for an id in both, as it does in type.
std::optional<std::string> SfxManifest::path(const std::string& id)
{
    for (const SfxVector* list : {&soundEffects_, &ambientEffects_}) {
        const size_t index = list->Find(id.c_str());
        if (index != std::numeric_limits<size_t>::max()) {
            const char* file = list->GetPath(index);
            return file ? std::string(file) : std::string();
        }
    }
    return std::nullopt;
}

std::optional<vell::audio::SfxType> SfxManifest::type(const std::string& id)
{
    if (soundEffects_.Find(id.c_str()) != std::numeric_limits<size_t>::max())
        return SfxType::PRIMARY;
    if (ambientEffects_.Find(id.c_str()) != std::numeric_limits<size_t>::max())
        return SfxType::AMBIENT;
    return std::nullopt;
}

void SfxManifest::loadFromFile_(vell::audio::SfxType type)
{
    const bool ambient = type == SfxType::AMBIENT;
    const char* arrayName = ambient ? "ambient" : "sfx";
    const char* countName = ambient ? "ambientCount" : "count";
    SfxVector& list = ambient ? ambientEffects_ : soundEffects_;

    const std::string folder = SfxCatalogueFile::Folder();
    const std::unique_ptr<vell::JsonDocument> document = SfxCatalogueFile::Load(folder);
    if (!document)
        return;
    const vell::JsonValue root = document->Root();
    const vell::JsonValue metadata = SfxCatalogueFile::Metadata(root);
    const int64_t count = SfxCatalogueFile::Count(metadata, countName);
    // Checked before the array is looked up, so a manifest of an unsupported version is reported
    // as such even if it has no such array.
    SfxCatalogueFile::RequireSupportedVersion(metadata);
    if (!root.Has(arrayName))
        throw std::runtime_error("No sound effects available");
    const std::vector<vell::JsonValue> entries = root.Member(arrayName).Elements();
    // The count only sizes the list, so a wrong one must not allocate more than
    // the entries need.
    list.Resize(std::min<size_t>(static_cast<size_t>(count), entries.size()));

    // Missing files are collected instead of ending the loop at the first one, so a single message
    // names all those of this list.
    std::string missing;
    for (const vell::JsonValue& entry : entries) {
        const std::string id = entry.Member("id").String();
        const std::string name = entry.Member("name").String();
        // With the folder /data/sfx, an entry path of rain\soft.wav becomes
        // /data/sfx/rain/soft.wav.
        const std::string full = Slashed(folder + "/" + entry.Member("path").String());
        if (std::filesystem::exists(full)) {
            list.Add(id.c_str());
            list.SetPath(list.Count() - 1, full.c_str());
            displayNames_.emplace(id, name);
        } else {
            missing += "\tMissing: " + full + "\n";
        }
    }
    if (!missing.empty())
        throw std::runtime_error("The SFX manifest failed to find certain files, indicating the SFX install has failed "
                                 "or was corrupted. Please contact VELL. The following errors were found:\n" +
                                 missing);
}

} // namespace vell::sfx
