#pragma once

#include "vell_midi/FrameRate.h"
#include "vell_midi/LearnedCommand.h"
#include "vell_midi/MidiCommands.h"
#include "vell_midi/MidiEndPoint.h"
#include "vell_midi/MidiMessageDispatcher.h"
#include "vell_midi/MidiTimeCodeController.h"

#include "vell_audio/VolumeType.h"

#include "vell_core/BarsBeats.h"
#include "vell_core/HandedOutChangeLogs.h"
#include "vell_core/NetworkPath.h"
#include "vell_core/OutputPath.h"
#include "vell_core/Timeline.h"
#include "vell_core/TimelineSequence.h"
#include "vell_core/VELLVersion.h"
#include "vell_core/VellEvent.h"
#include "kit/NumericStringCompare.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Player;
class ScoreStream;

namespace CL {
class Editor;
class SongLog;
} // namespace CL
namespace vell_midi {
class ShowData;
}

// The facade over one open show: it finds the show's files in the show folder, opens
// the newest change log, keeps the show data, the change-log editor and the index of
// printed score pages, owns the MIDI remote-command and time-code objects, and carries
// every transport call to the show's player. A product class derives from it, supplies
// the player and the song list, and calls Initialize once after construction.
//
// The learned MIDI commands arrive on the MIDI input's thread and call the transport
// operations directly (the player's recursive mutex serialises them with the GUI
// thread). They do nothing until the product calls EnableRemoteCommands at the end of
// its constructor, and nothing again from the start of Shutdown and of destruction; the
// product removes this object's callbacks at the start of its own destructor, before
// its player is gone.
class Interface {
public:
    using SongNames = std::map<std::string, std::string, kit::NumericStringCompare>;
    // Owned copies of change-log events, each of its own kind's class.
    using Events = std::vector<std::unique_ptr<cmn::VellEvent>>;

    // Scans the show folder; NoShowData or NoChangeLog when it lacks the show data or a
    // change log, CL::ChangeLogVersionError (with the file name in front) when a change
    // log's name holds no readable version. Nothing stays registered after a failure.
    // Temporary files that a killed save left in the show and settings folders go first.
    Interface(const std::string& showFolder, const std::string& settingsFolder);
    virtual ~Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    // kit::NotImplementedError: the score is the MIDI facade's.
    virtual ScoreStream* GetScoreTar();
    virtual void SetOutputDeviceUid(const char* uid);
    virtual std::string GetOutputDeviceUid();
    virtual bool SetVolume(double volume);
    virtual bool SetVolume(double volume, vell_audio::VolumeType type);
    virtual double GetVolume();
    virtual double GetVolume(vell_audio::VolumeType type);
    virtual SongNames GetSongNamesBySongNumber() = 0;
    // MethodNotImplemented here.
    virtual void SetOscControlDefaultPort(uint16_t port);
    virtual void DoOscProcessing(bool on);
    virtual uint32_t GetCurrentStartTickIndex() = 0;
    virtual std::map<uint8_t, std::string> GetCommandNames();
    // std::out_of_range above 255 and below 0; the connected source stays.
    virtual void SetMidiSource(int index);

    // Show folder and files.
    std::string GetShowDirectory();
    std::string GetShowDataFilename();
    std::string GetScoreFilename();
    std::string GetSettingsFilename();
    std::string GetChangelogFilename();

    // Runs every step even when one fails, always removes the callbacks, then
    // rethrows the first failure; a second call is harmless. Not to be called holding
    // the player's mutex: removing the callbacks waits for a command in flight.
    void Shutdown();
    void PrepareForExit();
    // Stores the show's mix in the show folder now, so that the caller learns whether it
    // was kept: a failure throws, naming the file and the reason. A mix that the show
    // folder holds already is not written again: there is nothing to keep. Nothing to
    // store here; a product with a mixer stores it.
    virtual void SaveMixerSettings();
    // Stores the show's mix in folder instead, under the name it has in the show folder,
    // for when the show folder refuses it; returns the path written, empty where there is
    // no mix to store (as here). A failure throws, naming the file and the reason.
    virtual std::string SaveMixerSettingsCopy(const std::string& folder);

    // Transport.
    void Play();
    // Cancels a pending caesura instead, unless the player is faded.
    void Pause(bool flag);
    void Continue();
    void FlowControlExit();
    void Stop();
    void Seek(uint32_t tick);
    void SeekLeft();
    void SeekRight();
    // False, and nothing moves, for a bar the current song does not have.
    bool SeekToBar(const std::string& bar);
    void SeekToNextMeasure();
    void SeekToPreviousMeasure();
    void NextSong();
    void PrevSong();
    void LoadSong(const std::string& songNumber);
    // Plays again after the seek when the player was playing or faded.
    void LoadSongAtTime(const std::string& songNumber, uint32_t tick);
    void Fade(std::function<void()> onDone, float seconds);
    void FadeTo(std::function<void()> onDone, float seconds, float level);
    void CancelFade();
    void SetTempoScale(double scale);
    void SetTransposition(int halfSteps);
    // Every GUI value once more.
    void UpdateOnce();

    // State and position.
    uint8_t GetState();
    // Playing only: a faded player is not playing here.
    bool GetIsPlaying();
    bool GetIsPaused();
    bool GetIsFaded();
    bool GetIsStopped();
    bool IsStopped();
    // Where the flow waits for the operator besides a caesura's hold: the start of the open
    // vamp it plays (see ShowControl::GetOpenVampStart), and whether it is in a fermata.
    std::optional<uint32_t> GetOpenVampStart();
    bool GetIsInFermata();
    double GetElapsedTime();
    uint32_t GetTickIndex();
    uint32_t GetMinStartTickIndex();
    std::string GetCurrentSongNumber();

    // Song data.
    bool SongExists(const std::string& songNumber);
    std::string GetActualSongNumber(const std::string& songNumber);
    uint32_t GetSongLength(const std::string& songNumber);
    uint32_t GetSongStartTickIndex(const std::string& songNumber);
    uint32_t GetSongAudioStartTick(const std::string& songNumber);
    uint32_t GetSongAudioEndTick(const std::string& songNumber);
    // 0 plain, 1 attacca, 2 skip.
    uint8_t GetAttacca(const std::string& songNumber);
    void SetAttacca(const std::string& songNumber, uint8_t state);
    // (song number, start tick) of the song that carries the printed page last in show
    // order; std::out_of_range "invalid map<K, T> key" when none does.
    std::pair<std::string, uint32_t> LookupPage(uint32_t page);
    // The song's timeline, in detail, on standard output.
    void PrintTimeline(const std::string& songNumber);

    // The change log. The editor is not the caller's; it becomes invalid with the next
    // LoadChangeLogEditor or SetChangelogFilename. An edit replaces the active change
    // log by an edited copy, so what the calls below hand out into the change log
    // stays valid until the next LoadNewChangeLog, when its holders read again.
    CL::Editor* GetChangeLogEditor();
    // The current song's log.
    const CL::SongLog* GetSongLog();
    const std::map<std::string, CL::OutputPath>& GetOutputPathMap();
    void onAddOutputhPath(const CL::OutputPath& path);
    void onRemoveOutputhPath(const CL::OutputPath& path);
    // In stored order.
    const std::vector<CL::NetworkPath>& GetNetworks();
    // The first network with the id; std::invalid_argument "No such network ID".
    const CL::NetworkPath& GetNetwork(const std::string& id);
    std::string GetShowName();
    std::string GetCustomerName();

    // The events of the editing panels: every kind but markers and sound effects, and
    // no caesura of the other product. By tick, then by code, then in the song log's
    // order.
    Events GetChangeLogPanelEvents(const std::string& songNumber);
    Events GetChangeLogPanelEvents();
    // The same events by position, then end, then code; a caesura or an OSC event
    // counts its tick as both.
    Events GetChangeLogPanelEventsForSong(const std::string& songNumber);
    std::map<std::string, Events> GetChangeLogPanelEventsForAllSongs();
    // An empty song number means the current song. The addresses are the active
    // change log's, valid until the next LoadNewChangeLog.
    std::vector<cmn::VellEvent*> GetMarkers(const std::string& songNumber);
    Events GetMarkersUnique(const std::string& songNumber);
    std::map<std::string, Events> GetMarkersForAllSongs();

    // What was repaired or refused when the change log was opened; empty texts when
    // there is nothing to report.
    uint32_t GetInvertedLoopEventCount();
    std::string GetInvertedLoopEventDescription();
    std::string GetModifiedClickEditLog();
    std::string GetTempoScaleWarnings();

    // Versions: "major.minor".
    std::string GetLogVersion();
    // CL::ChangeLogVersionError for a text that is no version.
    void SetLogVersion(const std::string& version);
    // Version text to file name, for every change log of the folder and every save.
    std::map<std::string, std::string, kit::NumericStringCompare> GetLogMap();

    // Each save writes the change log as a new file beside the one it came from and
    // returns the new version. A version outside 0..65535, or one that cannot be
    // raised further, is refused with std::out_of_range before anything changes; a
    // failed write leaves the version, the current file and the map as they were.
    // A cast failure becomes std::runtime_error "Error occurred while attempting to
    // save changelog".
    std::string SaveChangelog(int major, int minor);
    // True: the next major with minor 0; false: the next minor.
    std::string SaveChangelog(bool newMajor);
    // The next major, keeping the minor.
    std::string SaveChangelogCopy();
    // Stops the player and opens the show folder's change log of that plain file name
    // (std::invalid_argument for anything else, before the player stops). On failure
    // the change log, editor, name and map stay. The caller then reloads the song.
    void SetChangelogFilename(const std::string& name);
    // Hands the edited change log to the player, which keeps its playhead out of cuts;
    // then lets go of the change logs that earlier calls handed out.
    void LoadNewChangeLog();
    // When the playhead lies in [start, end), to the last beat before the cut.
    void MovePlayheadOutOfCut(uint32_t start, uint32_t end);

    // The bar and beat grid as written, or as the metronome clicks it.
    TL::TimelineSequence<TL::BarsBeats> GetBarsBeats(const std::string& songNumber, bool clickAdjusted);
    TL::TimelineSequence<TL::BarsBeats> GetBarsBeats(const std::string& songNumber);
    // The current song's entry at the tick, else the nearer neighbour (the later one
    // at equal distance) or the one before; the first before the first entry and the
    // last after the last. std::out_of_range when the song has no entries.
    TL::BarsBeats GetBarBeatByTick(uint32_t tick, bool clickAdjusted, bool nearest);
    TL::BarsBeats GetBarBeatByTick(uint32_t tick);
    TL::BarsBeats GetBarBeatLeftByTick(uint32_t tick);
    // Ticks to the next entry after the tick, less one; 0 when none follows.
    uint32_t GetAvailableShiftAfterBarBeat(uint32_t tick, bool clickAdjusted);
    std::string GetBarString(uint32_t tick);
    std::string GetBarString(const std::string& songNumber, uint32_t tick);
    // The click value in force: a click edit's, else the meter's (the first meter
    // before it, 8 without meters).
    int GetClickValueAt(uint32_t tick);
    // The values allowed at start.
    std::vector<int> GetClickValues(uint32_t start, uint32_t end);
    // A copy of the current song's timeline whose tempos keep, per bar, the first
    // change and the last one before a later bar's change.
    TL::Timeline GetTimeline();

    // Learned MIDI commands.
    std::map<uint8_t, midi_commands::LearnedCommand> GetLearnedCommands();
    void LearnMidiCommand(uint8_t id);
    bool IsMidiCommandLearning(uint8_t id);
    void SetMidiCommand(uint8_t id, uint8_t status, uint8_t channel, uint8_t note);
    void UnsetMidiCommand(uint8_t id);
    // Ascending.
    std::vector<int> GetAllowedCommandStatuses();

    // MIDI sources and destinations.
    bool HasMidiSource();
    uint8_t GetConnectedSourceIndex();
    std::vector<vell_midi::MidiEndPoint> GetMidiSources();
    std::vector<vell_midi::MidiEndPoint> GetMidiDestinations();

    // MIDI time code.
    void ActivateMidiTimeCode();
    void CancelMidiTimeCode();
    bool GetMidiTimeCodeIsActive();
    uint32_t GetMidiTimeCodeOutputPortIndex();
    void SetMidiTimeCodeOutputPortIndex(uint32_t index);
    bool GetHasMidiTimeCodeOutputPortIndex();
    vell_midi::FrameRate GetFrameRate();
    void SetFrameRate(vell_midi::FrameRate frameRate);
    std::string GetFrameRateAsString();
    void SetFrameRateFromString(const std::string& text);
    std::vector<std::string> GetFrameRateStrings();

protected:
    // A connected source and a learned conduct beat.
    virtual bool GetHasConductBeat();
    // A new editor over the show data; editors handed out before become invalid.
    virtual void LoadChangeLogEditor();
    virtual void LoadShowData();
    virtual Player& GetPlayer() = 0;

    // The show data, the repair of inverted events, the editor and the page index;
    // once, after construction.
    void Initialize();
    // Lets the learned MIDI commands drive the transport; the product calls it at the
    // end of its constructor, once its player exists.
    void EnableRemoteCommands();
    // Which product's caesuras play.
    void SetVersionTarget(long target);
    vell_midi::ShowData& GetShowData() { return *showData_; }
    vell_midi::MidiMessageDispatcher& GetMidiMessageDispatcher() { return midiMessageDispatcher_; }
    vell_midi::MidiTimeCodeController& GetMidiTimeCodeController() { return midiTimeCodeController_; }

private:
    void ScanShowFolder_(const std::string& showFolder);
    void LoadPageNumbers_();
    // Under exclusive access: sets the version next gives for the current one, saves,
    // and only then records the file; the old version is put back on failure.
    std::string SaveChangelog_(const std::function<cmn::VELLVersion(const cmn::VELLVersion&)>& next);
    // The editor's tick mappings concern the song selected for editing.
    CL::Editor& EditorOfCurrentSong_();
    // Registers the learned commands' topics, each inert until EnableRemoteCommands.
    void AddRemoteCommand_(const char* topic, void (Interface::*command)());
    void PauseCommand_();

    std::string changeLogFile_;
    std::map<cmn::VELLVersion, std::string> changeLogs_;
    std::unique_ptr<vell_midi::ShowData> showData_;
    std::string showDataFile_;
    std::unique_ptr<CL::Editor> editor_;
    std::string scoreFile_;
    std::map<uint32_t, std::pair<std::string, uint32_t>> pages_;
    vell_midi::MidiMessageDispatcher midiMessageDispatcher_;
    midi_commands::MidiCommands midiCommands_;
    vell_midi::MidiTimeCodeController midiTimeCodeController_;
    // The instances handed out by GetSongLog, GetMarkers, GetNetworks and GetNetwork.
    CL::HandedOutChangeLogs handedOutLogs_;
    uint32_t invertedEventCount_ = 0;
    std::string invertedEventDescription_;
    std::atomic<bool> remoteCommandsEnabled_{false};
};
