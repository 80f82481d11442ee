#pragma once

#include "vell_tessaly/TessalyPlayer.h"
#include "vell_tessaly/TessalyShowMixer.h"

#include "midi_app_core/MidiInterface.h"
#include "midi_app_core/TessalyMixer.h"

#include "player_core/PlayerOscCallback.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace vell {

// This product's player interface over one show folder: the MIDI facade with this
// product's player, whose GUI feed it starts. No song is loaded: the caller loads one.
//
// Use: construct, LoadSong, transport, Shutdown, SaveMixerSettings, then release. A
// destructor that finds Shutdown not yet run runs it.
class TessalyInterface : public MidiInterface {
public:
    // NoShowData or NoChangeLog for a folder that lacks them. oscCallback may be empty.
    TessalyInterface(const std::string& showFolder, const std::string& settingsFolder,
                     std::shared_ptr<PlayerOscCallback> oscCallback);
    ~TessalyInterface() override;

    // Song number to title, in numeric order.
    SongNames GetSongNamesBySongNumber() override;
    // The start of the current song on the MIDI clock grid.
    uint32_t GetCurrentStartTickIndex() override;
    // Nothing without an OSC callback.
    void SetOscControlDefaultPort(uint16_t port) override;
    // The change log's OSC events and volume automation on or off.
    void DoOscProcessing(bool on) override;

    // The MIDI destination of the players made from now on (process-wide); 0, the
    // built-in synthesizer, unless a test or tool chooses another.
    static void SetMidiDestinationIndex(uint8_t index);

    // MixerIoError naming the file and the reason when the mix cannot be stored. A mix
    // stored here is not stored again when the interface goes, unless it changes.
    void SaveMixerSettings() override;
    std::string SaveMixerSettingsCopy(const std::string& folder) override;

    // The mix of the loaded song's tracks, kept by the show's mixer and saved in the
    // show folder when the interface goes. Track ids are MIDI channels; an unknown
    // track, or no song loaded, throws std::out_of_range. Virtual so that a caller's
    // tests can watch the calls.
    virtual std::map<uint16_t, std::string> GetTrackNamesByTrackId();
    virtual bool GetTrackIsVocalTrack(uint16_t trackId);
    virtual bool GetTrackIsMuted(uint16_t trackId);
    virtual bool GetTrackIsSoloed(uint16_t trackId);
    virtual uint8_t GetTrackVolume(uint16_t trackId);
    virtual uint8_t GetTrackPan(uint16_t trackId);
    virtual uint8_t GetTrackProgramId(uint16_t trackId);
    virtual void SetTrackVolume(uint16_t trackId, uint8_t volume);
    virtual void SetTrackPan(uint16_t trackId, uint8_t pan);
    virtual void SetTrackProgramId(uint16_t trackId, uint8_t programId);
    virtual void SetTrackIsMuted(uint16_t trackId, bool muted);
    virtual void SetTrackIsSoloed(uint16_t trackId, bool soloed);
    virtual void SetTrackIsMutedByOtherSolo(uint16_t trackId, bool muted);
    virtual void ResetMixerToDefaultSettings();

    // The level of the metronome click, 0 to 127 (127, a track at full volume, until
    // set): at once, and for every song after; kept here, not in the show.
    virtual void SetClickVolume(uint8_t volume);
    virtual uint8_t GetClickVolume();

protected:
    Player& GetPlayer() override { return *player_; }
    MidiPlayer& GetMidiPlayer() override { return *player_; }
    TessalyMixer& GetTessalyMixer() { return *mixer_; }

private:
    // Before the player goes: a remote command or a learned command in flight uses it.
    void RemoveCallbacks_();

    std::shared_ptr<PlayerOscCallback> oscCallback_;
    std::unique_ptr<TessalyPlayer> player_;
    // Made after the player and gone before it: its destructor saves.
    std::unique_ptr<TessalyShowMixer> mixer_;
    uint8_t clickVolume_ = 127;
};

} // namespace vell
