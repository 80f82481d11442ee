// The main window's side of the change-log versions: local save, share, fetching the
// latest version, and the version manager window.
#include "controllers/main/MusicalMainController.h"

#include "musical_ui/PlayerFactory.h"
#include "musical_ui/ShowManager.h"
#include "musical_ui/WebServiceSettings.h"
#include "controllers/versions/ChangelogListModel.h"
#include "controllers/versions/ChangelogManagerController.h"
#include "controllers/editing/EditController.h"
#include "controllers/versions/FetchChangeLog.h"
#include "controllers/timeline/TimelineController.h"
#include "controllers/editing/TimelineEditController.h"

#include "kit/Path.h"
#include "player_core/Interface.h"
#include "vell_core/Editor.h"
#include "vell_core/FileVersion.h"
#include "vell_core/LicenseType.h"
#include "vell_core/VELLVersion.h"
#include "vell_networking/NetworkApiInterface.h"
#include "vell_networking/ServiceSettings.h"
#include "vell_networking/UploadChangelog.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace vell::qt {

namespace {

constexpr char kSaveCompleteText[] = "These changes are only saved locally and are NOT distributed to your cast. We "
                                     "always recommend sharing changes when possible.";
constexpr char kUnsavedText[] =
    "You have unsaved changes. Save or share them before loading another version of the event log.";
constexpr char kLoadingFailedText[] = "Loading show edits failed with the following error: ";

// Sets a flag for the length of one call of the version slots.
class BusyFlag {
public:
    // The flag is cleared on every way out, early returns and exceptions included. It is cleared,
    // not restored, so each slot must test it before making a BusyFlag: a nested one would clear
    // it while the outer call still runs.
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
};

// The version of a change-log file name: the text between the last '-' and the last '.',
// when it reads as "M.m" with each number 0 to 255.
std::optional<cmn::FileVersion> FileNameVersion(const std::string& name)
{
    const size_t dash = name.rfind('-');
    const size_t dot = name.rfind('.');
    // A dash behind the last dot must be refused here, because the unsigned length computed below
    // would wrap to a huge number.
    if (dash == std::string::npos || dot == std::string::npos || dash > dot)
        return std::nullopt;
    try {
        // In "show-3.12.logdata" the dash is at 4 and the last dot at 9, so the 4 characters from
        // position 5, "3.12", are read.
        return cmn::FileVersion(name.substr(dash + 1, dot - dash - 1));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// The show folder's regular files named "*.logdata" that carry a version, in byte order.
std::vector<std::pair<std::string, cmn::FileVersion>> VersionedChangeLogs(const std::string& folder)
{
    std::vector<std::pair<std::string, cmn::FileVersion>> logs;
    for (const std::string& name : kit::listdir(folder)) {
        // The name is tested first, so the file system is asked only about matching entries; a
        // folder that happens to carry such a name is left out.
        if (!name.ends_with(".logdata") || !std::filesystem::is_regular_file(std::filesystem::path(folder) / name))
            continue;
        if (const auto version = FileNameVersion(name))
            logs.emplace_back(name, *version);
    }
    return logs;
}

} // namespace

bool MusicalMainController::HighestLocalLogVersion(uint8_t& major, uint8_t& minor) const
{
    // Both numbers are set even when false is returned. NextMinorVersion_ relies on this: it
    // ignores the result and counts on from 0.0 in a folder without versioned logs.
    major = 0;
    minor = 0;
    const auto logs = VersionedChangeLogs(showFolder_);
    if (logs.empty())
        return false;
    const auto highest = std::max_element(logs.begin(), logs.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    major = highest->second.GetMajor();
    minor = highest->second.GetMinor();
    return true;
}

QString MusicalMainController::NewestLocalLogFileName() const
{
    std::optional<std::pair<std::string, cmn::FileVersion>> newest;
    // With >= the later of two equal versions wins: of "a-2.1.logdata" and "b-2.1.logdata" the
    // second is returned. No versioned log at all gives an empty name.
    for (const auto& log : VersionedChangeLogs(showFolder_))
        if (!newest || log.second >= newest->second)
            newest = log;
    return newest ? QString::fromStdString(newest->first) : QString();
}

void MusicalMainController::ReloadCurrentSong()
{
    showHolder_->GetInterface()->LoadSong(showHolder_->GetCurrentSongNumber());
}

bool MusicalMainController::TouchFile(const QString& path)
{
    QFile file(path);
    // The existence test is needed because opening for reading and writing would create a missing
    // file. The file must be open for its time to be set.
    if (!file.exists() || !file.open(QIODevice::ReadWrite))
        return false;
    return file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
}

ChangelogManagerController* MusicalMainController::GetChangelogManager() const
{
    return changelogManager_.get();
}

void MusicalMainController::onSaveButton()
{
    // A click that arrives while another version call runs is dropped, not queued. The edit
    // controller is needed further down, so without one there is nothing to do.
    if (versionCallRunning_ || !editController_)
        return;
    const BusyFlag busy(versionCallRunning_);
    try {
        SaveNextMinorVersion_();
    } catch (const std::exception& e) {
        onError(e.what(), "Save Failed");
        // The save button is offered again before the signal goes out, so the operator can retry
        // the edits that are still unsaved.
        OfferSaveAgain_();
        emit SaveFailed();
        return;
    }
    emit SaveCompleted();
    onInformation(kSaveCompleteText, "Save Complete");
}

cmn::VELLVersion MusicalMainController::NextMinorVersion_() const
{
    uint8_t major = 0;
    uint8_t minor = 0;
    // The count starts from the highest version in the show folder, not from the log that is open:
    // with 2.4 open and 3.7 on disk, the next save becomes 3.8, and no existing version is
    // overwritten.
    HighestLocalLogVersion(major, minor);
    // Raising 255 would wrap to 0 and overwrite that version.
    if (minor == 255)
        throw std::out_of_range("Change log version " + std::to_string(major) +
                                ".255 cannot be raised further. Share the edits to start a new version.");
    return cmn::VELLVersion(major, static_cast<uint16_t>(minor + 1));
}

std::string MusicalMainController::SaveNextMinorVersion_()
{
    const cmn::VELLVersion next = NextMinorVersion_();
    const std::shared_ptr<Interface> player = showHolder_->GetInterface();
    player->SaveChangelog(next.GetMajor(), next.GetMinor());
    player->LoadNewChangeLog();
    // The edits are marked as saved last: if the write or the reload throws, they still count as
    // unsaved and the caller can offer the save again.
    editController_->OnChangeLogSaved();
    return next.GetAsString();
}

void MusicalMainController::onSaveAndUploadButton()
{
    if (versionCallRunning_ || !editController_)
        return;
    const BusyFlag busy(versionCallRunning_);
    // Every failed step of a share ends here: the message is shown and the save button offered
    // again. It returns nothing, so the slot can leave with "return fail(...)".
    const auto fail = [this](const std::string& message, const std::string& title) {
        onError(message, title);
        OfferSaveAgain_();
    };
    if (networking::GetServiceSettings().baseUrl.empty())
        return fail("No web service is configured. The edits were not shared.", "Server Error on Save");
    const WebServiceCredentials credentials = WebServiceSettings::Get().credentials;
    if (credentials.editorCode.empty())
        return fail("No editor code is configured. The edits were not shared.", "Save and Share Failed");

    networking::NetworkApiInterface client;
    client.SetCredentials(credentials.credential, LicenseType::None);
    // Other events are handled while this waits for the server, so the state may have changed when
    // it returns. That is why the busy flag is held throughout and runEnding_ is tested after each
    // request.
    const auto listing = client.GetAvailableLogs();
    // The run ended while the request waited: the end has saved the edits.
    if (runEnding_)
        return;
    if (listing.code != networking::NetworkApiInterface::API_SUCCESS || !listing.payload)
        return fail("Failed to get current log on server. Check internet connectivity?", "Server Error on Save");
    // A share always opens a new major version above the highest on the server: with 3 and 4
    // listed the edits become 5.0, and with an empty list 1.0. The major number ends at 255, so
    // that value is refused before anything is written.
    int latestMajor = 0;
    for (const networking::ChangelogInfo& log : listing.payload->logs)
        latestMajor = std::max(latestMajor, static_cast<int>(log.major));
    if (latestMajor == 255)
        return fail("The server already holds version 255, the last that can be shared.", "Save and Share Failed");

    std::string path;
    cmn::VELLVersion version;
    try {
        const std::shared_ptr<Interface> player = showHolder_->GetInterface();
        // The new version is written in the show folder before the upload. After a failed upload
        // it is still there, and the next local save counts on from it, for example 5.1 after 5.0.
        player->SaveChangelog(latestMajor + 1, 0);
        player->LoadNewChangeLog();
        // The version and path are read after the reload, so the upload takes them from the log as
        // it was loaded, not from the numbers asked for.
        version = showHolder_->PauseAndGetEditor()->GetVersion();
        path = player->GetChangelogFilename();
    } catch (const std::exception& e) {
        return fail(e.what(), "Save and Share Failed");
    }
    bool uploaded = false;
    try {
        // An exception leaves uploaded at false, so a thrown error and a refused upload share one
        // message.
        uploaded = networking::UploadChangelog(credentials.editorCode, path, version.GetMajor(), version.GetMinor(),
                                               credentials.credential,
                                               static_cast<LicenseType>(productDescription_->productCode));
    } catch (const std::exception&) {
        // Reported below like a refused upload; the new version stays saved locally.
    }
    if (runEnding_)
        return;
    if (!uploaded)
        return fail("The edits failed to upload. Upload returned an error.", "Save and Share Failed");
    editController_->OnChangeLogSavedAndUploaded();
    // The result is ignored on purpose: a file time that cannot be set does not undo a share that
    // has already succeeded.
    TouchFile(QString::fromStdString(path));
    onInformation("Your edits are now available in Tessaly and Pellmora.", "Share Complete");
}

void MusicalMainController::GetLatestLogClicked_()
{
    if (versionCallRunning_ || !editController_)
        return;
    const BusyFlag busy(versionCallRunning_);
    // Asked before any request is made, because opening the fetched version would replace the
    // edits in memory.
    if (RefuseWhileUnsaved_())
        return;
    std::string fileName;
    try {
        if (networking::GetServiceSettings().baseUrl.empty())
            throw std::runtime_error("No web service is configured.");
        networking::NetworkApiInterface client;
        client.SetCredentials(WebServiceSettings::Get().credentials.credential,
                              static_cast<LicenseType>(productDescription_->productCode));
        const auto latest = client.GetLatestLog();
        // Both tests are needed before the payload is read: a successful code does not by itself
        // show that there is a payload.
        if (latest.code != networking::NetworkApiInterface::API_SUCCESS || !latest.payload)
            throw std::runtime_error("Get Latest Log Version Failed. " + latest.GetDisplayMessage());
        const int major = latest.payload->major;
        const int minor = latest.payload->minor;
        const auto link = client.GetChangelogLinkByVersion(latest.payload->major, latest.payload->minor);
        if (link.code != networking::NetworkApiInterface::API_SUCCESS || !link.payload)
            throw std::runtime_error("Latest Log Link Request Failed. " + link.GetDisplayMessage());
        const std::string name = ChangeLogFileName(link.payload->recommendedFilename);
        FetchChangeLog(link.payload->download_link, showFolder_, name);
        onInformation("Log version " + std::to_string(major) + "." + std::to_string(minor) + " has been downloaded.",
                      "Download successful");
        // The file to open is the highest version in the folder, which need not be the one just
        // fetched: with 3.9 on disk and 3.7 from the server, 3.9 is opened.
        fileName = NewestLocalLogFileName().toStdString();
    } catch (const std::exception& e) {
        onError(std::string("Log failed to download. ") + e.what(), "Download Error");
        return;
    }
    // This stands outside the try block because OpenChangeLog_ reports its own failures, which are
    // not download errors.
    OpenChangeLog_(fileName);
}

void MusicalMainController::ShowChangelogManager_()
{
    if (versionCallRunning_ || !editController_)
        return;
    const BusyFlag busy(versionCallRunning_);
    try {
        changelogManager_ = std::make_shared<ChangelogManagerController>(
            engine_, showFolder_, this, WebServiceSettings::Get().credentials,
            static_cast<LicenseType>(productDescription_->productCode));
        // This second owner keeps the manager alive until the slot returns, even if the window
        // closes during Show and ChangelogManagerClosing_ lets go of the member.
        const std::shared_ptr<ChangelogManagerController> manager = changelogManager_;
        connect(manager.get(), &ChangelogManagerController::ChangelogLocalSelected, this,
                &MusicalMainController::ChangelogLocalSelected_);
        connect(manager.get(), &ChangelogManagerController::ChangelogServerSelected, this,
                &MusicalMainController::ChangelogServerSelected_);
        connect(manager.get(), &ChangelogManagerController::Closing, this,
                &MusicalMainController::ChangelogManagerClosing_);
        // Shown only after the three connections are made, so that no selection or closing is
        // missed.
        manager->SetVisible(true);
        manager->Show();
    } catch (const std::exception& e) {
        onError(e.what(), "Event Log Manager");
    }
}

void MusicalMainController::ChangelogLocalSelected_(int index)
{
    if (versionCallRunning_ || !editController_)
        return;
    const BusyFlag busy(versionCallRunning_);
    const std::shared_ptr<ChangelogManagerController> manager = changelogManager_;
    if (!manager || RefuseWhileUnsaved_())
        return;
    // The index comes from the window, so it is checked against the model before a row is read.
    if (index < 0 || index >= manager->LocalModel().rowCount())
        return;
    const std::string fileName = kit::path::basename(manager->LocalModel().Log(index).GetPath());
    // When the log cannot be opened the window stays, so that the operator can pick another
    // version.
    if (!OpenChangeLog_(fileName))
        return;
    ReleaseChangelogManager_();
    emit SignalAttaccaUpdate();
}

void MusicalMainController::ChangelogServerSelected_(int index)
{
    if (versionCallRunning_ || !editController_)
        return;
    const BusyFlag busy(versionCallRunning_);
    // The copy of the pointer has two uses: it keeps the manager alive while the download waits,
    // and it is compared with the member afterwards to see whether the window was closed or
    // replaced meanwhile.
    const std::shared_ptr<ChangelogManagerController> manager = changelogManager_;
    if (!manager || RefuseWhileUnsaved_())
        return;
    const QString version = manager->ServerModel().VersionText(index);
    if (version.isEmpty())
        return;
    const std::string fileName = manager->DownloadServerLog(version.toStdString());
    // Closed while the download ran: the operator no longer asks for this version.
    if (changelogManager_ != manager)
        return;
    if (fileName.empty()) {
        std::cerr << "Server file does not exist.\n";
        return;
    }
    if (!OpenChangeLog_(fileName))
        return;
    try {
        // Pruning waits until the new log is open, so a download that cannot be opened costs no
        // local version. If pruning fails this is reported, but the window still closes, because
        // the chosen log is already in use.
        manager->PruneLocalLogs(fileName);
        manager->RefreshLocalLogs();
    } catch (const std::exception& e) {
        onError(e.what(), "Event Log Manager");
    }
    ReleaseChangelogManager_();
    emit SignalAttaccaUpdate();
}

void MusicalMainController::ChangelogManagerClosing_()
{
    ReleaseChangelogManager_();
}

bool MusicalMainController::OpenChangeLog_(const std::string& fileName)
{
    // A fetch whose wait the end of the run cut short opens nothing over what it saved.
    if (runEnding_)
        return false;
    try {
        // The order matters: the holder gets the new file first, then the timeline drops its
        // items, the editor reloads and the song is loaded again. The log is marked as saved only
        // when all of that has worked.
        showHolder_->SetChangelogFilename(fileName);
        // Every view goes over to the new log before anything can touch the old one.
        timeline_->ClearItems();
        editController_->ReloadChangeLog({}, true);
        ReloadCurrentSong();
        editController_->OnChangeLogSaved();
    } catch (const std::exception& e) {
        onError(kLoadingFailedText + std::string(e.what()), "Loading Edits Failed");
        // False tells the callers to keep the manager window open; the error has been shown by
        // then.
        return false;
    }
    return true;
}

void MusicalMainController::OfferSaveAgain_()
{
    // The edit controller is used without a check, so callers must have made sure of it; the slots
    // do so on entry. Without unsaved edits the button is left as it is.
    if (HasUnsavedChanges())
        editController_->GetEditBar()->SetSaveEnabled(true);
}

bool MusicalMainController::RefuseWhileUnsaved_()
{
    // True means that the operator has been told and the caller must return without loading
    // anything.
    if (!HasUnsavedChanges())
        return false;
    onInformation(kUnsavedText, "Unsaved Changes");
    return true;
}

void MusicalMainController::ReleaseChangelogManager_()
{
    if (!changelogManager_)
        return;
    // The member is emptied at once, so a download still waiting sees that the window is gone and
    // a second release does nothing.
    std::shared_ptr<ChangelogManagerController> released = std::move(changelogManager_);
    // This may run inside a signal of the manager itself, which must not be destroyed before its
    // signal returns. The queued call holds a reference until the event loop gets to it, and the
    // manager can go only after that.
    QMetaObject::invokeMethod(
        this, [released] {}, Qt::QueuedConnection);
}

} // namespace vell::qt
