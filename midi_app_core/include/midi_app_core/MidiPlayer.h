#pragma once

#include "midi_app_core/TempoDifference.h"

#include "player_core/Player.h"

#include "vell_midi/MidiClock.h"
#include "vell_midi/MidiOutput.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MidiShowControl;

namespace gui {
class MidiAppGuiUpdate;
}

// The player of a MIDI show. The MIDI output pulls buffers from it on its timing thread
// through five callbacks (fill, guiTick, stopped, conductorIdle, checkCaesura), which it
// runs holding the player's output lock; the flow control fills them. A subclass
// supplies the clock and the flow control, and creates the output once its clock exists.
//
// Each player installs a GUI feed of its own over itself for the process when it is
// made, replacing the one before, and removes it when it goes only while it is still
// its own. Lock order: the output lock, then the output's buffer lock, then the flow
// control's lock.
class MidiPlayer : public Player {
public:
    ~MidiPlayer() override;

    // Unless playing freely, the GUI feed sends the current position once.
    void EnsureGuiIsCurrent() override;
    // kit::NotImplementedError.
    double GetElapsedSeconds() override;
    double GetTotalDurationSeconds() override;
    // The output is armed; false when there is no output.
    bool GetOutputShouldRun() const override;
    void LoadSong(const std::string& songNumber) override;
    // True, with the current song back at its start, at the end of the show.
    bool NextSong() override;
    // Only while playing.
    void Pause(bool flag) override;
    // More than 1920 ticks into the song it starts the song again.
    void PreviousSong() override;
    void Seek(uint32_t tick) override;
    void SeekLeft() override;
    // Nothing happens without a marker after the playhead.
    void SeekRight() override;
    void SeekToPreviousMeasure() override;
    void SeekToNextMeasure() override;
    void SetTempoScale(double scale) override;
    void SetTransposition(int halfSteps) override;
    void PrepareForExit() override;
    // The output's timing thread ends and the output goes; a second call does nothing.
    void Shutdown() override;
    // Each only when the player is not stopped.
    void Stop() override;
    void StopAndReset() override;
    void Continue() override;
    void SetTimeCodeCallback(std::function<void(double, double, double)> callback) override;
    // An empty callback stands for one that does nothing.
    void SetFullFrameTimeCodeCallback(std::function<void(double)> callback) override;
    void ResetPlayer() override;
    // Playing again only sends the playback-started event again.
    void Play() override;

    virtual MidiShowControl& GetMidiShowControl() = 0;
    virtual vell_midi::MidiClock& GetMidiClock() = 0;

    // std::logic_error when there is none (before CreateMidiOutput, after Shutdown).
    vell_midi::MidiOutput& GetMidiOutput();
    std::vector<std::string> GetTrackManuAndSubType(uint16_t track);

    // A connected MIDI source with a learned conduct beat: playing waits for the
    // conductor's first beat.
    bool GetHasConductBeat();
    void SetHasConductBeat(bool hasConductBeat);
    bool GetConductorMode();
    bool GetConductorModeIdle();
    void SetConductorMode(bool on);
    void SetConductorModeIdle(bool idle);
    bool IsWaitingForConductor();

    // The running clock keeps its tempo until the next seek.
    void IncreaseTempo();
    void DecreaseTempo();
    void SetHighSpeed();

    // Track ids are MIDI channels. While the player stands still, the settings that the
    // buffers carry are filled in again at once.
    void SetTrackVolume(uint16_t track, uint8_t volume);
    void SetTrackPan(uint16_t track, uint8_t pan);
    void SetTrackProgramId(uint16_t track, uint8_t program);
    void SetTrackIsMuted(uint16_t track, bool muted);
    void SetAllTracksVolume(const std::map<uint16_t, uint8_t>& volumes);
    void SetAllTracksPan(const std::map<uint16_t, uint8_t>& pans);
    void SetAllTracksProgramId(const std::map<uint16_t, uint8_t>& programs);
    void SetMutedTracks(const std::map<uint16_t, bool>& muted);
    void AllNotesOff();

protected:
    // Installs this player's GUI feed.
    explicit MidiPlayer(const std::string& showFolder);

    // Creates the output on port, replacing the one before; the clock must exist.
    void CreateMidiOutput(uint8_t port);
    // Disarms the output (if any) under the output lock: from then on its thread
    // starts no callback until it is armed again, so what the callbacks use may go.
    void DisarmOutputForShutdown();
    std::recursive_mutex& GetOutputLock() { return outputLock_; }

    void DoSeek_(uint32_t tick) override;
    void ResetPlayerNoFillBuffers() override;
    // The stopped callback: at a pending caesura the player pauses there, else the song
    // has ended.
    virtual void NotifyOutputHasStopped();

    void ArmPlayback();
    // Primes the output's queue from the flow control's tick unless it plays.
    void FillBuffers();
    // Always true; the previous song stays active when the song cannot be loaded.
    bool DoLoadSongAndGetIsFinished_(const std::string& songNumber);
    bool GetPlaybackIsArmed();
    // The flow control's attacca callback: false at the end of the show.
    bool LoadNextSongAttacca();
    // The flow control's caesura-stop callback: true when it stopped the output.
    bool SeekToCaesuraStop();

private:
    // A seek in conductor mode landed on a caesura: the conductor starts it anew.
    void ProcessJumpToCaesura();
    // This player's feed when it is the installed one.
    gui::MidiAppGuiUpdate* GetOwnGuiUpdate_();
    // Disarms and destroys the output, if any.
    void ReleaseOutput_();

    std::unique_ptr<vell_midi::MidiOutput> midiOutput_;
    bool hasConductBeat_ = false; // under outputLock_
    TempoDifference tempoDifference_;
    std::recursive_mutex outputLock_;
    std::function<void(double)> fullFrameTimeCodeCallback_;
};
