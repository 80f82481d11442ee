#pragma once

#include "player_core/ActiveSongNumber.h"
#include "player_core/PlayerState.h"

#include "vell_midi/UserControls.h"

#include "vell_audio/PlayerOutputInterface.h"
#include "vell_audio/VolumeType.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class ShowControl;

// The abstract player of one show: its state, the active song number, the user
// controls and the output device id, and the parts of playback that do not depend on
// how sound is made. A concrete player makes the sound. The output calls back through
// the vell_audio::PlayerOutputInterface face.
class Player : public virtual vell_audio::PlayerOutputInterface {
public:
    // The show folder is for the concrete players.
    explicit Player(const std::string& showFolder);
    virtual ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Unless playing, the GUI feed sends the current position once.
    virtual void EnsureGuiIsCurrent();
    virtual double GetElapsedSeconds() = 0;
    virtual ShowControl& GetShowControl() = 0;
    virtual double GetTotalDurationSeconds() = 0;
    virtual bool GetOutputShouldRun() const = 0;
    virtual void LoadSong(const std::string& songNumber) = 0;
    // True when there is no next song.
    virtual bool NextSong() = 0;
    virtual void Pause(bool flag) = 0;
    // std::logic_error "Fade not implemented in this player."; onDone is not called.
    virtual void Fade(std::function<void()> onDone, float seconds);
    virtual void FadeTo(std::function<void()> onDone, float seconds, float level);
    virtual void PreviousSong() = 0;
    virtual bool SetVolume(double volume);
    // False: this player has no volume.
    virtual bool SetVolume(double volume, vell_audio::VolumeType type);
    virtual double GetVolume();
    // 1.0: this player has no volume.
    virtual double GetVolume(vell_audio::VolumeType type);
    virtual void Seek(uint32_t tick) = 0;
    virtual void SeekLeft() = 0;
    virtual void SeekRight() = 0;
    // Nothing happens before the first measure.
    virtual void SeekToPreviousMeasure();
    // Nothing happens after the last measure.
    virtual void SeekToNextMeasure();
    virtual void SetAttaccaState(const std::string& songNumber, uint8_t state);
    virtual uint32_t GetMinStartTickIndex();
    virtual void SetTempoScale(double scale);
    virtual void SetTransposition(int halfSteps);
    virtual void PrepareForExit() = 0;
    virtual void Shutdown() = 0;
    virtual void Stop() = 0;
    virtual void StopAndReset() = 0;
    // Leaves the vamp, repeat or fermata that holds the playhead.
    virtual void FlowControlExit();
    virtual void Continue();
    virtual void SetTimeCodeCallback(std::function<void(double, double, double)> callback) = 0;
    virtual void SetFullFrameTimeCodeCallback(std::function<void(double)> callback) = 0;
    virtual void CancelFade(bool immediately);
    virtual void SetOutputDeviceUid(const char* uid);
    virtual std::string GetOutputDeviceUid();

    // The output's events, answered by the flow control.
    bool HasPendingCaesura() override;
    bool CurrentSongIsAttacca() override;
    void GUINotifyCaesura() override;
    bool GetJump() override;
    void ClearJump() override;
    bool GetJumpForVampRepeatOrCut() override;
    bool GetFermataCanceledCaesura() override;

    PlayerState GetPlayerState() const;
    void SetPlayerState(PlayerState state);
    // Playing or faded.
    bool IsPlaying() const;
    bool IsStopped() const;
    void IsResetting(bool resetting);
    bool IsResetting();
    ActiveSongNumber& GetActiveSongNumberRef() { return activeSongNumber_; }
    vell_midi::UserControls& GetUserControls() { return userControls_; }
    // The GUI feed's tick; the flow control's when no feed is installed.
    uint32_t GetTickIndex();

    void UserRequestedStop();
    // Only while a caesura is pending.
    void UserCancelCaesura();
    // Stops, reloads the song log, resets and seeks back to the mapped position. An
    // empty mapping throws std::bad_function_call after the stop.
    void LoadNewChangeLog(const std::function<unsigned(unsigned)>& mapTick);
    // Seeks to the mapped start when the playhead lies in [start, end).
    void MovePlayheadOutOfCut(uint32_t start, uint32_t end, const std::function<unsigned(unsigned)>& mapTick);
    void NotifyNewChangeLog();

protected:
    virtual void DoSeek_(uint32_t tick) = 0;
    virtual void ResetPlayerNoFillBuffers();

    // Waits until no thread holds the song number shared; the caller must not hold it.
    void SetActiveSongNumber(const std::string& songNumber);
    // The songs after and before the active one in the active change log:
    // vell_ext::EndOfShow and vell_ext::StartOfShow at the ends of the show.
    std::string GetNextSong();
    std::string GetPreviousSong();
    void ResetForRecovery();
    void ResetForRecoveryAdvance();

    // Guards the state, the resetting flag and the caesura cancel request.
    mutable std::recursive_mutex playerMutex_;
    bool caesuraCancelRequest_ = false;
    // Set just before LoadNewChangeLog stops the player; the concrete Stop clears it.
    bool newChangeLogPending = false;

private:
    // On the thread that reached the song's end, which holds no lock.
    void StoppedAtEndOfSong();

    ActiveSongNumber activeSongNumber_;
    PlayerState state_ = PlayerState::Stopped;
    vell_midi::UserControls userControls_;
    std::string outputDeviceUid_;
    bool resetting_ = false;
};
