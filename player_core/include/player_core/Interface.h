#pragma once

#include "vell_midi/FrameRate.h"
#include "vell_midi/LearnedCommand.h"
#include "vell_midi/MidiCommands.h"
#include "vell_midi/MidiEndPoint.h"
#include "vell_midi/MidiMessageDispatcher.h"
#include "vell_midi/MidiTimeCodeController.h"

#include "vell_audio/VolumeType.h"

#include "vell_core/VELLVersion.h"
#include "kit/NumericStringCompare.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Player;
class ScoreStream;

namespace CL {
class Editor;
}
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

    // Scans the show folder; NoShowData or NoChangeLog when it lacks the show data or a
    // change log, CL::ChangeLogVersionError (with the file name in front) when a change
    // log's name holds no readable version. Nothing stays registered after a failure.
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
    // Change logs and the repairs made when the change log was opened.
    uint32_t GetInvertedLoopEventCount();
    std::string GetInvertedLoopEventDescription();
    // Version text to file name, for every change log of the folder.
    std::map<std::string, std::string, kit::NumericStringCompare> GetLogMap();

    // Runs every step even when one fails, always removes the callbacks, then
    // rethrows the first failure; a second call is harmless. Not to be called holding
    // the player's mutex: removing the callbacks waits for a command in flight.
    void Shutdown();
    void PrepareForExit();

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
    uint32_t invertedEventCount_ = 0;
    std::string invertedEventDescription_;
    std::atomic<bool> remoteCommandsEnabled_{false};
};
