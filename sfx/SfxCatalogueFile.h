#pragma once

#include "vell_core/JsonDocument.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vell::sfx {

// The shipped catalogue file, read alike by the controller's catalogue and by the
// index-based manager.
class SfxCatalogueFile {
public:
    // "vell_data/sfx" under the shipped sound-effect data folder.
    static std::string Folder();
    // The catalogue file of the folder, parsed. Without one: null, after the line "No SFX
    // Manifest Found. Returning with no SFX in Manager." on standard output. An
    // unreadable file or one that is no JSON throws std::runtime_error "Error parsing
    // sound effects manifest".
    static std::unique_ptr<vell::JsonDocument> Load(const std::string& folder);
    // Missing: std::runtime_error "No metadata available for sound effects".
    static vell::JsonValue Metadata(const vell::JsonValue& root);
    // A count member of the metadata; 0 when missing.
    static int64_t Count(const vell::JsonValue& metadata, const char* name);
    // A version below 1.1 or from 2.0 on throws std::runtime_error "Unsupported sfx
    // manifest version"; a missing one, or one that is no "major.minor" text, counts as 1.0.
    static void RequireSupportedVersion(const vell::JsonValue& metadata);
};

} // namespace vell::sfx
