#pragma once

#include "harness/SteppingShowControl.h"

#include "player_core/Player.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vell_midi {
class ShowData;
}

// A player without sound: the transport only sets the state and drives the flow
// control, and Advance does one output step while playing, with the output's part
// (the jump flags, the tick for the GUI feed, the caesura stop and the song's end).
class SteppingPlayer : public Player {
public:
    // What one Advance did.
    struct Report {
        enum class Outcome {
            Idle,        // not playing: nothing happened
            Advanced,
            CaesuraStop, // stopped and paused at a caesura, which is now posted
            SongEnd,     // stopped at the song's end; the end-of-song handling has run
        };
        Outcome outcome = Outcome::Idle;
        uint32_t start = 0; // the step's range
        uint32_t tick = 0;
        bool jumped = false;
        bool jumpForLoop = false; // a vamp, repeat or cut loop-back
        uint32_t jumpFrom = 0;
        uint32_t jumpTo = 0;
        std::vector<std::pair<uint32_t, uint32_t>> cuts;
    };

    // A volume the player was given.
    struct VolumeCall {
        double volume = 0.0;
        vell_audio::VolumeType type = vell_audio::Combined;
    };

    SteppingPlayer(const std::string& showFolder, const vell_midi::ShowData& showData);
    ~SteppingPlayer() override;

    Report Advance();
    SteppingShowControl& GetSteppingShowControl() { return showControl_; }
    // Shutdown stops and then throws std::runtime_error, for tests of what a failed
    // shut-down leaves behind.
    void SetShutdownFails(bool fails);
    // The volumes set since the last call, in order.
    std::vector<VolumeCall> TakeVolumeCalls();
    // The operator asked to cancel the pending caesura.
    bool GetCaesuraCancelRequest();

    double GetElapsedSeconds() override;
    ShowControl& GetShowControl() override { return showControl_; }
    double GetTotalDurationSeconds() override;
    // Playing or faded.
    bool GetOutputShouldRun() const override;
    void LoadSong(const std::string& songNumber) override;
    bool NextSong() override;
    void Pause(bool flag) override;
    // Nothing happens before the first song.
    void PreviousSong() override;
    using Player::SetVolume;
    // Recorded; false, as the player has no volume.
    bool SetVolume(double volume, vell_audio::VolumeType type) override;
    void Seek(uint32_t tick) override;
    void SeekLeft() override;
    void SeekRight() override;
    void PrepareForExit() override;
    void Shutdown() override;
    void Stop() override;
    void StopAndReset() override;
    void SetTimeCodeCallback(std::function<void(double, double, double)> callback) override;
    void SetFullFrameTimeCodeCallback(std::function<void(double)> callback) override;
    void ResetPlayer() override;
    void Play() override;

protected:
    void DoSeek_(uint32_t tick) override;

private:
    void StopAndFullReset_();

    SteppingShowControl showControl_;
    std::function<void(double, double, double)> timeCodeCallback_;
    std::function<void(double)> fullFrameTimeCodeCallback_;
    bool shutdownFails_ = false;     // under playerMutex_
    std::vector<VolumeCall> volumeCalls_; // under playerMutex_
};
