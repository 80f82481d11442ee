/*
 * Runs the window that lists the change logs in the show folder beside those on the server, and
 * downloads and prunes log files. Show fills both lists anew: each model is cleared, filled and
 * sorted by version. A choice in the window goes out as a signal with its row, and the receiver
 * does the loading. Downloading and pruning change the folder but not the lists, so
 * RefreshLocalLogs must follow for the window to show the result.
 */
#include "musical_ui/controllers/ChangelogManagerController.h"

#include "musical_ui/controllers/ChangelogListModel.h"
#include "musical_ui/controllers/ChangelogManagerWindowQml.h"
#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/FetchChangeLog.h"

#include "kit/Path.h"
#include "vell_core/ChangeLog.h"
#include "vell_core/FileVersion.h"
#include "vell_core/GetFileLastModifiedTime.h"
#include "vell_core/VELLVersion.h"
#include "vell_networking/ServiceSettings.h"

#include <QQuickWindow>
#include <QUrl>
#include <QVariant>

#include <iostream>
#include <map>
#include <stdexcept>

namespace vell::qt {

namespace window = changelog_manager_window;

namespace {

constexpr char kExtension[] = ".logdata";

// The regular files of the folder whose names end with ".logdata" (byte for byte), in
// byte order.
std::vector<std::string> ChangeLogFileNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const std::string& name : kit::listdir(folder.string()))
        if (name.ends_with(kExtension) && std::filesystem::is_regular_file(folder / name))
            names.push_back(name);
    return names;
}

// The version text after the last "-" of a file name ("Show-1.4.logdata" gives "1.4"),
// when it reads as "M.m" with each number 0 to 255; "" otherwise.
std::string VersionKey(const std::string& fileName)
{
    const size_t dash = fileName.rfind('-');
    if (dash == std::string::npos)
        return {};
    const std::string key = kit::path::splitext(fileName.substr(dash + 1)).first;
    try {
        // Built just to see whether the constructor accepts the text; the object itself is not
        // used.
        static_cast<void>(cmn::FileVersion(key));
    } catch (const std::invalid_argument&) {
        return {};
    }
    return key;
}

} // namespace

// Whether there is a server to ask is settled here, once: the service settings must be loaded
// before this runs, and a later change of the address does not change online_.
ChangelogManagerController::ChangelogManagerController(QQmlApplicationEngine* engine,
                                                       std::filesystem::path showFolder, QObject* parent,
                                                       WebServiceCredentials credentials, LicenseType productType)
    : QmlController(engine, QUrl(QLatin1String(window::kUrl)), parent, true, {}),
      localModel_(std::make_unique<ChangelogListModel>()), serverModel_(std::make_unique<ChangelogListModel>()),
      showFolder_(std::move(showFolder)), online_(!networking::GetServiceSettings().baseUrl.empty()),
      client_(std::make_unique<networking::NetworkApiInterface>())
{
    client_->SetCredentials(credentials.credential, productType);
    if (!qmlObject_)
        return;
    // The window gets plain pointers while the unique_ptr members keep the ownership, which is why
    // the destructor takes the models back.
    qmlObject_->setProperty(window::kLocalModel, QVariant::fromValue(localModel_.get()));
    qmlObject_->setProperty(window::kServerModel, QVariant::fromValue(serverModel_.get()));
    ConnectBySignature(qmlObject_, window::kLoadSelectedLocal, this, "LoadSelectedLocal_(int)");
    ConnectBySignature(qmlObject_, window::kLoadSelectedServer, this, "LoadSelectedServer_(int)");
    ConnectBySignature(qmlObject_, window::kClosing, this, "Closing()");
}

ChangelogManagerController::~ChangelogManagerController()
{
    if (qmlObject_) {
        // Before the close below, so that the closing window cannot call back into an object that
        // is being destroyed.
        disconnect(qmlObject_, nullptr, this, nullptr);
        if (auto* quickWindow = qobject_cast<QQuickWindow*>(qmlObject_.data()))
            quickWindow->close();
    }
    client_.reset();
    // The views let go of the models before the models go.
    if (qmlObject_) {
        qmlObject_->setProperty(window::kLocalModel, QVariant::fromValue<ChangelogListModel*>(nullptr));
        qmlObject_->setProperty(window::kServerModel, QVariant::fromValue<ChangelogListModel*>(nullptr));
    }
}

// The server is asked within this call, so the window becomes visible only after the reply or its
// failure.
void ChangelogManagerController::Show()
{
    ScanLocalLogs();
    FetchServerLogs();
    if (qmlObject_)
        qmlObject_->setProperty(window::kVisible, true);
}

void ChangelogManagerController::RefreshLocalLogs()
{
    ScanLocalLogs();
}

void ChangelogManagerController::ScanLocalLogs()
{
    localModel_->Clear();
    for (const std::string& name : ChangeLogFileNames(showFolder_)) {
        try {
            localModel_->Add(CL::ChangeLog((showFolder_ / name).string()));
        } catch (const std::exception& e) {
            // One unreadable log is reported and left out, so that it does not hide the others.
            std::cerr << "Skipping " << name << ": " << e.what() << "\n";
        }
    }
    localModel_->SortByVersion();
}

void ChangelogManagerController::FetchServerLogs()
{
    serverModel_->Clear();
    for (const networking::ChangelogFullInfo& record : GetAvailableLogs_()) {
        // The server tells only version and time here. They are put into an otherwise empty log,
        // so that both lists can use the same model and the same sorting.
        CL::ChangeLog log;
        log.SetVersion(cmn::VELLVersion(record.major, record.minor));
        log.SetModificationTime(record.update_time);
        serverModel_->Add(log);
    }
    serverModel_->SortByVersion();
}

// Offline, a failed request and a reply without payload all give an empty list, so the window
// still opens with the local logs.
networking::ChangelogFullInfoList ChangelogManagerController::GetAvailableLogs_()
{
    networking::ChangelogFullInfoList logs;
    if (!online_)
        return logs;
    const auto reply = client_->GetAvailableLogs();
    if (reply.code == networking::NetworkApiInterface::API_SUCCESS) {
        if (reply.payload)
            for (const networking::ChangelogInfo& entry : reply.payload->logs)
                logs.push_back({entry.major, entry.minor, entry.update_time, {}, {}});
        return logs;
    }
    std::cout << "Networking Issue: ";
    if (reply.code == networking::NetworkApiInterface::API_BAD_REQUEST)
        std::cout << "API_BAD_REQUEST\n";
    else if (reply.code == networking::NetworkApiInterface::API_UNAUTHORIZED)
        std::cout << "API_UNAUTHORIZED\n";
    // The text may have no line end, as just two codes print one; the flush brings it out at once.
    std::cout.flush();
    return logs;
}

// Returns the name of the file saved in the show folder, or an empty string if a step fails, with
// the reason printed. The steps run from version to link to file name to download, so a bad
// version or name stops it before any log is fetched.
std::string ChangelogManagerController::DownloadServerLog(const std::string& versionText)
{
    cmn::VELLVersion version;
    bool requestable = false;
    try {
        version.SetWithString(versionText);
        // The request takes one byte for each number. Without this test 1.300 would be cut to 1.44
        // and ask for a different log.
        requestable = version.GetMajor() <= 255 && version.GetMinor() <= 255;
    } catch (const std::exception&) {
        // No version at all: not requestable either.
    }
    if (!requestable) {
        std::cerr << "Version " << versionText << " cannot be requested from the server.\n";
        return {};
    }
    const auto reply = client_->GetChangelogLinkByVersion(static_cast<uint8_t>(version.GetMajor()),
                                                          static_cast<uint8_t>(version.GetMinor()));
    if (reply.code != networking::NetworkApiInterface::API_SUCCESS || !reply.payload) {
        std::cout << "Link was not successfully received." << std::endl;
        return {};
    }
    std::string name;
    try {
        // The name suggested by the server is used only in the form that ChangeLogFileName gives
        // back; if that throws, nothing is downloaded.
        name = ChangeLogFileName(reply.payload->recommendedFilename);
    } catch (const std::runtime_error& e) {
        std::cerr << e.what() << "\n";
        return {};
    }
    // A link may carry a user name and password: never printed.
    std::cout << QUrl(QString::fromStdString(reply.payload->download_link), QUrl::TolerantMode)
                     .toString(QUrl::RemoveUserInfo)
                     .toStdString()
              << std::endl;
    try {
        FetchChangeLog(reply.payload->download_link, showFolder_, name);
    } catch (const std::runtime_error& e) {
        std::cerr << e.what() << "\n";
        return {};
    }
    return name;
}

// Leaves one file for each version: the open one if it is among them, else the newest. Of
// "A-1.4.logdata" with time 100 and "B-1.4.logdata" with time 200, A is removed, unless A is open,
// in which case B goes. Files without a readable version in their name are left alone.
void ChangelogManagerController::PruneLocalLogs(const std::string& openFileName)
{
    struct Kept {
        std::filesystem::path path;
        uint32_t time;
    };
    // The best file so far for each version text; a later file with the same text is compared with
    // it and one of the two is deleted.
    std::map<std::string, Kept> best;
    for (const std::string& name : ChangeLogFileNames(showFolder_)) {
        const std::filesystem::path path = showFolder_ / name;
        const std::string key = VersionKey(kit::path::split(path.string()).second);
        if (key.empty())
            continue;
        const uint32_t time = GetFileLastModifiedTime(path.string());
        const auto found = best.find(key);
        if (found == best.end()) {
            best.emplace(key, Kept{path, time});
            continue;
        }
        Kept& kept = found->second;
        // The open file wins from either side: as the newcomer by its name, as the kept one by
        // refusing a newer rival. With equal times the kept file stays.
        const bool keepEntry =
            name == openFileName || (kept.path.filename() != openFileName && time > kept.time);
        if (keepEntry) {
            // This form of remove throws if the file cannot be deleted, which ends the pruning
            // with the remaining files untouched.
            std::filesystem::remove(kept.path);
            // Written through the reference into the map, so the next file of this version is
            // compared with the survivor.
            kept = Kept{path, time};
        } else {
            std::filesystem::remove(path);
        }
    }
}

// The row is passed on as the window sent it; the receiver must find the log that belongs to it,
// so the list must not be sorted or refilled in between.
void ChangelogManagerController::LoadSelectedLocal_(int index)
{
    std::cout << "LoadSelectedLocal_(), index = " << index << std::endl;
    emit ChangelogLocalSelected(index);
}

void ChangelogManagerController::LoadSelectedServer_(int index)
{
    std::cout << "LoadSelectedServer_(), index = " << index << std::endl;
    emit ChangelogServerSelected(index);
}

} // namespace vell::qt
