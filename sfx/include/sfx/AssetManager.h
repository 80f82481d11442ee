#pragma once

#include "sfx/Asset.h"

#include <map>
#include <memory>
#include <string>

namespace vell {

// A catalogue of binary assets: a JSON asset file, checked against the caller's
// JSON Schema, lists the assets, and each listed file is read whole into memory.
class AssetManager {
public:
    // Throws BadFileException when a file cannot be read or is not valid. An asset
    // file of another version than 0.x or 1.0 loads nothing and is no failure. A
    // file name must stay inside the asset folder: one that is absolute or holds
    // ".." is refused without being read.
    AssetManager(const std::string& assetFile, const std::string& schemaFile, const std::string& assetFolder);

    // Throws std::out_of_range for an id the catalogue lacks.
    const Asset& GetAsset(const std::string& id) const;

private:
    void Load_(const std::string& assetText, const std::string& schemaText, const std::string& assetFolder);

    std::map<std::string, std::unique_ptr<Asset>> assets_;
};

} // namespace vell
