#pragma once

#include "sfx/AudioPath.h"
#include "sfx/AudioPathManager.h"
#include "sfx/ManagedSfxPlayer.h"
#include "sfx/SfxDto.h"
#include "sfx/SfxPlayerInterface.h"
#include "sfx/SfxType.h"
#include "sfx/SfxVector.h"

#include "vell_core/DataVector.h"

#include <functional>
#include <map>
#include <memory>

namespace vell::audio {

// The older way for outside show libraries to play sound effects: players under
// small integer ids from 0, never reused or removed, a copy of the shipped catalogue,
// the output paths, and one player that may be the ambient effect. It takes no lock:
// one thread uses it. Ids that no player has are ignored, except by GetSfxDto.
class SfxManager {
public:
    // Loads the catalogue; a failure is written to standard output, and the manager
    // keeps what was loaded.
    SfxManager();
    SfxManager(const SfxManager&) = delete;
    SfxManager& operator=(const SfxManager&) = delete;
    ~SfxManager();

    // A later path of the same name takes over the name.
    int AddPath(const AudioPath& path);
    // An unknown name is entered with 0.
    int GetPathIdType(const vell::core::DataVector& name);
    const AudioPathManager& GetPathManager() const;

    int AddPlayer(std::unique_ptr<SfxPlayerInterface> player);
    // The id of the first player that plays the same request, else a new player's
    // id; -1 for an effect that the catalogue list of its type lacks.
    int AddPlayer(sfx::SfxDto sfx);
    void ForEachPlayer(const std::function<void(int)>& function);
    // Both load their part of the catalogue again while it is missing, and throw what
    // keeps it from loading.
    sfx::SfxVector& GetSfxList();
    sfx::SfxVector& GetAmbientList();
    // Throws std::out_of_range for an id without a player.
    const sfx::SfxDto& GetSfxDto(int id) const;

    // -1 is no player; a fade time other than 0 fades the player in.
    void Play(int id, int fadeMs);
    void Stop(int id, int unused);
    // An unknown path id changes nothing.
    void SetPlayerOutputPath(int id, int pathId);
    // Fades the player in as the ambient effect, stopping the one before; the same id
    // again does nothing, also after StopAmbient.
    void SetAmbient(int id);
    void StopAmbient();
    void StopAllEffects();
    void StopAmbientEffects();
    void StopPrimaryEffects();
    void WaitForAllToComplete();

private:
    ManagedSfxPlayer* player_(int id) const;
    void stopEffectsOf_(SfxType type);
    void loadList_(SfxType type);

    int ambientPlayerId_ = 0;
    AudioPathManager pathManager_;
    int nextPlayerId_ = 0;
    std::map<int, std::unique_ptr<ManagedSfxPlayer>> players_;
    sfx::SfxVector sfxList_;
    sfx::SfxVector ambientList_;
    bool catalogueLoaded_ = false;
    bool ambientActive_ = false;
    std::map<vell::core::DataVector, int> pathIdsByName_;
};

} // namespace vell::audio
