/*
 * Opens a show folder and ties its files, the player, the MIDI parts and the remote commands
 * together. The constructor finds the files and registers the commands; Initialize then loads the
 * show data, repairs it and builds the editor and the page index. Remote commands arrive through
 * the callback dispatcher and run only while remoteCommandsEnabled_ is true. Audio calls are
 * passed on to GetPlayer(). At the end, Shutdown stops the parts one by one, and PrepareForExit
 * readies them for the end of the process.
 */
#include "player_core/Interface.h"

#include "player_core/MethodNotImplemented.h"
#include "player_core/NoChangeLog.h"
#include "player_core/NoShowData.h"
#include "player_core/Player.h"
#include "player_core/gui/GuiUpdateInstance.h"

#include "vell_core/CaesuraVersionTarget.h"
#include "vell_core/CallbackDispatcher.h"
#include "vell_core/ChangeLogVersionError.h"
#include "vell_core/CreateChangeLog.h"
#include "vell_core/Directories.h"
#include "vell_core/Editor.h"
#include "vell_core/FixInvertedPairedEvents.h"
#include "vell_core/GuiDispatcher.h"
#include "vell_core/RemoveStaleTemporaryFiles.h"
#include "vell_core/ShowData.h"
#include "kit/NotImplementedError.h"
#include "kit/Path.h"
#include "kit/Sleep.h"
#include "kit/Split.h"
#include "kit/ThreadExceptionLog.h"
#include "kit/ThreadNames.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace {

const char* const kChangeLogExtension = ".logdata";
const char* const kShowDataExtension = ".showdata";
const char* const kScoreExtension = ".score";
const char* const kSettingsFile = "settings.json";
const char* const kMidiCommandSettings = "midiCommandSettings";
const char* const kMidiTimeCodeSettings = "midiTimeCodeSettings";
const char* const kThreadExceptionLog = "vell.threaderr";
// What the output may still send after the exit preparations.
constexpr unsigned kExitGraceMs = 100;

} // namespace

Interface::Interface(const std::string& showFolder, const std::string& settingsFolder)
    : midiCommands_(midiMessageDispatcher_, kit::path::Join(settingsFolder, kMidiCommandSettings)),
      midiTimeCodeController_(kit::path::Join(settingsFolder, kMidiTimeCodeSettings))
{
    kit::threadNames.SetNameOfCurrentThread("Parent");
    // Cleaned before the scan below lists the show folder.
    vell::RemoveStaleTemporaryFiles(showFolder);
    vell::RemoveStaleTemporaryFiles(settingsFolder);
    directories.SetShowDirectory(showFolder);
    directories.SetSettingsDirectory(settingsFolder);
    kit::SetThreadExceptionLogPath(kit::path::Join(settingsFolder, kThreadExceptionLog));
    ScanShowFolder_(showFolder);
    // Show data and a change log are required; a missing score file only leaves scoreFile_ empty.
    if (showDataFile_.empty())
        throw NoShowData("Cannot locate showdata file");
    if (changeLogs_.empty())
        throw NoChangeLog("Cannot locate change log file.");
    // The map is ordered by version, so its last entry is the newest change log.
    changeLogFile_ = changeLogs_.rbegin()->second;
    CL::CreateChangeLog(kit::path::Join(showFolder, changeLogFile_));

    // Last, so that a failure above leaves nothing registered.
    AddRemoteCommand_(notify::names::midiCommandPlay, &Interface::Play);
    // The command takes no arguments, so PauseCommand_ stands in for Pause, which needs one.
    AddRemoteCommand_(notify::names::midiCommandPause, &Interface::PauseCommand_);
    AddRemoteCommand_(notify::names::midiCommandStop, &Interface::Stop);
    AddRemoteCommand_(notify::names::midiCommandNextSong, &Interface::NextSong);
    AddRemoteCommand_(notify::names::midiCommandPreviousSong, &Interface::PrevSong);
    AddRemoteCommand_(notify::names::midiCommandNextMarker, &Interface::SeekRight);
    AddRemoteCommand_(notify::names::midiCommandPreviousMarker, &Interface::SeekLeft);
    AddRemoteCommand_(notify::names::midiCommandContinue, &Interface::Continue);
}

Interface::~Interface()
{
    // Cleared first, so a command that arrives before the callbacks are removed does nothing. The
    // callbacks hold this and must not stay registered after it is gone.
    remoteCommandsEnabled_ = false;
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
}

ScoreStream* Interface::GetScoreTar()
{
    throw kit::NotImplementedError("The base class Interface does not load the score file.");
}

void Interface::SetOutputDeviceUid(const char* uid)
{
    GetPlayer().SetOutputDeviceUid(uid);
}

std::string Interface::GetOutputDeviceUid()
{
    return GetPlayer().GetOutputDeviceUid();
}

// Without a type, both the setter and the getter use FirstGain, so they refer to the same gain.
bool Interface::SetVolume(double volume)
{
    return SetVolume(volume, vell_audio::FirstGain);
}

bool Interface::SetVolume(double volume, vell_audio::VolumeType type)
{
    return GetPlayer().SetVolume(volume, type);
}

double Interface::GetVolume()
{
    return GetVolume(vell_audio::FirstGain);
}

double Interface::GetVolume(vell_audio::VolumeType type)
{
    return GetPlayer().GetVolume(type);
}

void Interface::SetOscControlDefaultPort(uint16_t)
{
    throw MethodNotImplemented("Method SetOscControlDefaultPort Not Implemented.");
}

void Interface::DoOscProcessing(bool)
{
    throw MethodNotImplemented("Method DoOscProcessing Not Implemented.");
}

std::string Interface::GetShowDirectory()
{
    return directories.GetShowDirectory();
}

std::string Interface::GetShowDataFilename()
{
    return showDataFile_;
}

std::string Interface::GetScoreFilename()
{
    return scoreFile_;
}

std::string Interface::GetSettingsFilename()
{
    // This file lies in the show folder, not in the settings folder given to the constructor.
    return kit::path::Join(GetShowDirectory(), kSettingsFile);
}

std::string Interface::GetChangelogFilename()
{
    return kit::path::Join(GetShowDirectory(), changeLogFile_);
}

// Runs each step even when an earlier one threw, so a failing player does not keep the MIDI
// connections open. Only the first exception is kept, and it is rethrown once the callbacks are
// removed.
void Interface::Shutdown()
{
    // From here on remote commands are ignored, so none can start playback again during the steps
    // below.
    remoteCommandsEnabled_ = false;
    std::exception_ptr firstFailure;
    const auto step = [&firstFailure](const auto& action) {
        try {
            action();
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    };
    // GetPlayer() is called inside the step, so its own failure is caught as well.
    step([this] { GetPlayer().Stop(); });
    step([] {
        if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
            feed->Quit();
    });
    step([this] { GetPlayer().Shutdown(); });
    step([this] { midiMessageDispatcher_.Disconnect(); });
    step([this] { midiTimeCodeController_.Shutdown(); });
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

void Interface::SaveMixerSettings() {}

std::string Interface::SaveMixerSettingsCopy(const std::string&)
{
    return {};
}

// Unlike in Shutdown, an exception leaves at once and skips the remaining calls.
void Interface::PrepareForExit()
{
    notify::GuiDispatcherPrepareForExit();
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->PrepareForExit();
    GetPlayer().PrepareForExit();
    midiMessageDispatcher_.Disconnect();
    midiTimeCodeController_.PrepareForExit();
    // Comes last, so that the wait begins after all the parts have been told.
    kit::Sleep(kExitGraceMs);
}

void Interface::LoadChangeLogEditor()
{
    // Dereferences showData_, so LoadShowData must have run before.
    editor_ = std::make_unique<CL::Editor>(*showData_);
}

void Interface::LoadShowData()
{
    showData_ = std::make_unique<vell_midi::ShowData>(kit::path::Join(GetShowDirectory(), showDataFile_));
}

// The order matters: the paired events are fixed in the loaded data before the editor is built on
// it and the pages are read from it.
void Interface::Initialize()
{
    LoadShowData();
    invertedEventCount_ = CL::FixInvertedPairedEvents(*showData_, invertedEventDescription_);
    LoadChangeLogEditor();
    LoadPageNumbers_();
}

void Interface::EnableRemoteCommands()
{
    // The callbacks have been registered since construction; this only lets them through.
    remoteCommandsEnabled_ = true;
}

void Interface::SetVersionTarget(long target)
{
    // The cast wraps modulo 2^32, so -1 becomes 4294967295.
    CL::SetCaesuraVersionTarget(static_cast<uint32_t>(target));
}

// Entries are compared with case, byte for byte; the listing is sorted, so the last
// show data and the last score file in byte order win. Only files count: a folder
// that happens to carry a show file's extension must not stop the show opening.
void Interface::ScanShowFolder_(const std::string& showFolder)
{
    for (const std::string& name : kit::listdir(showFolder)) {
        std::error_code unreadable;
        // The overload with an error code does not throw; an entry that cannot be examined counts
        // as no regular file and is skipped.
        if (!std::filesystem::is_regular_file(kit::path::Join(showFolder, name), unreadable))
            continue;
        const std::string extension = kit::path::extension(name);
        if (extension == kChangeLogExtension) {
            // The version is what follows the last hyphen of the name without its extension:
            // a-b-X.logdata gives X.
            const std::vector<std::string> pieces = kit::Split(kit::path::basename_no_ext(name), "-");
            cmn::VELLVersion version;
            try {
                version.SetWithString(pieces.back());
            } catch (const CL::ChangeLogVersionError& e) {
                // Thrown again with the file name in front, so the message tells which file is
                // wrong. One bad change log name makes the constructor fail.
                throw CL::ChangeLogVersionError(name + ": " + e.what());
            }
            // Of two change logs with the same version, the one later in the listing stays.
            changeLogs_[version] = name;
        } else if (extension == kShowDataExtension) {
            showDataFile_ = name;
        } else if (extension == kScoreExtension) {
            scoreFile_ = name;
        }
    }
}

// A later song that carries the same page replaces the earlier one.
void Interface::LoadPageNumbers_()
{
    // Maps each page to its song number and tick, so a page can be found without searching the
    // songs.
    for (const auto& [number, song] : showData_->GetSongs()) {
        for (const TL::PageNum& page : song.GetTimeline().GetPageNums())
            pages_[page.page()] = {number, page.tick()};
    }
}

void Interface::AddRemoteCommand_(const char* topic, void (Interface::*command)())
{
    // Registered under this as the target, which lets one RemoveCallbacksForTarget call drop all
    // the commands. The flag is read when the command arrives, not when it is registered.
    notify::callbackDispatcher.AddCallback(this, topic, [this, command](void*) {
        if (remoteCommandsEnabled_)
            (this->*command)();
    });
}

void Interface::PauseCommand_()
{
    Pause(false);
}
