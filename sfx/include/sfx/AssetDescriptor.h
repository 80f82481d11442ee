/*
 * Carries five texts about an asset, without setters. The getters return copies, which stay valid
 * after the descriptor is gone.
 */
#pragma once

#include <string>

namespace vell {

// What the asset catalogue says of one asset.
class AssetDescriptor {
public:
    // All five parameters have the same type, so the compiler accepts swapped arguments; keep to
    // the order type, id, group, name, file.
    AssetDescriptor(const std::string& type, const std::string& id, const std::string& group, const std::string& name,
                    const std::string& sourceFilename)
        : type_(type), id_(id), group_(group), name_(name), sourceFilename_(sourceFilename)
    {
    }

    std::string Type() const { return type_; }
    std::string Id() const { return id_; }
    std::string Group() const { return group_; }
    std::string Name() const { return name_; }
    // Relative to the asset folder.
    std::string SourceFilename() const { return sourceFilename_; }

private:
    std::string type_;
    std::string id_;
    std::string group_;
    std::string name_;
    std::string sourceFilename_;
};

} // namespace vell
