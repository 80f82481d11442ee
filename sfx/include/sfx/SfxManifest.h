#pragma once

#include "sfx/SfxType.h"
#include "sfx/SfxVector.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace vell::sfx {

// The catalogue of shipped effects, "vell_data/sfx/manifest.json" under the shipped
// sound-effect data folder, read once when it is made. Every listed file must be
// installed. A missing catalogue file gives an empty catalogue; any other fault
// throws, and nothing of the catalogue is made.
class SfxManifest {
public:
    SfxManifest();
    virtual ~SfxManifest() = default;
    SfxManifest(const SfxManifest&) = default;
    SfxManifest& operator=(const SfxManifest&) = default;

    vell::audio::sfx::SfxVector SoundEffects() const { return soundEffects_; }
    vell::audio::sfx::SfxVector AmbientEffects() const { return ambientEffects_; }
    bool HasEffectId(const std::string& id) const;
    std::optional<std::string> displayName(const std::string& id);
    // Primary effects first.
    std::optional<std::string> path(const std::string& id);
    std::optional<vell::audio::SfxType> type(const std::string& id);

private:
    void loadFromFile_(vell::audio::SfxType type);

    std::unordered_map<std::string, std::string> displayNames_;
    vell::audio::sfx::SfxVector ambientEffects_;
    vell::audio::sfx::SfxVector soundEffects_;
};

} // namespace vell::sfx
