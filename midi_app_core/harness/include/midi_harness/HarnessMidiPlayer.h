#pragma once

#include "midi_harness/HarnessMidiShowControl.h"

#include "player_core/Player.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vell_midi {
class MidiClock;
class ShowData;
} // namespace vell_midi

// A player without an output around the harness's MIDI flow control: it owns the
// song number, the user controls and the flow control, loads songs as the MIDI player
// does (also the next one of an attacca song) and takes the seeks to the ends of cuts.
// The transport only sets the state.
class HarnessMidiPlayer : public Player {
public:
    enum class Callbacks { Bound, Unbound };

    HarnessMidiPlayer(const std::string& showFolder, const vell_midi::ShowData& showData,
                      vell_midi::MidiClock& clock, Callbacks callbacks);
    // The dispatcher's callbacks reach the flow control: they stop before it goes.
    ~HarnessMidiPlayer() override;

    HarnessMidiShowControl& GetMidiShowControl() { return *showControl_; }
    // The next song after the active one; false at the end of the show.
    bool LoadNextSongAttacca();

    double GetElapsedSeconds() override;
    ShowControl& GetShowControl() override { return *showControl_; }
    double GetTotalDurationSeconds() override;
    bool GetOutputShouldRun() const override;
    void LoadSong(const std::string& songNumber) override;
    bool NextSong() override;
    void Pause(bool flag) override;
    void PreviousSong() override;
    void Seek(uint32_t tick) override;
    void SeekLeft() override;
    void SeekRight() override;
    void PrepareForExit() override;
    void Shutdown() override;
    void Stop() override;
    void StopAndReset() override;
    // There is no output to report time code.
    void SetTimeCodeCallback(std::function<void(double, double, double)> callback) override;
    void SetFullFrameTimeCodeCallback(std::function<void(double)> callback) override;
    void ResetPlayer() override;
    void Play() override;

protected:
    void DoSeek_(uint32_t tick) override;

private:
    void Load_(const std::string& songNumber);

    std::unique_ptr<HarnessMidiShowControl> showControl_;
};
