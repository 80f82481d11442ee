#pragma once

namespace vell_audio {

// The events an audio output raises towards the player that feeds it. The player
// core's Player and the audio engine's player interface both derive from this
// virtually, so one player object shares a single instance of it.
class PlayerOutputInterface {
public:
    virtual bool HasPendingCaesura() = 0;
    virtual bool CurrentSongIsAttacca() = 0;
    virtual void GUINotifyCaesura() = 0;
    virtual void ResetPlayer() = 0;
    virtual bool GetJump() = 0;
    virtual void ClearJump() = 0;
    virtual bool GetJumpForVampRepeatOrCut() = 0;
    virtual bool GetFermataCanceledCaesura() = 0;
    virtual void Play() = 0;

protected:
    // Never deleted through this interface.
    ~PlayerOutputInterface() = default;
};

} // namespace vell_audio
