// Starts the program in this process with a web service configured (the fake service,
// started before the start-up check), one case per process: the show download window at
// start-up, its cancel, close and error paths, and what the main window then opens.
// Built beside the program, so that it finds the bundled demo show as the program does.
#include "InProcessRun.h"

#include "ConsoleCapture.h"
#include "FakeService.h"
#include "FileListingBody.h"

#include "qt_base/AppSettings.h"
#include "musical_ui/WebServiceSettings.h"
#include "tessaly2/TessalyPlayerFactory.h"

#include "player_core/Interface.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

// Runs the whole program once for the case named on the command line and compares its windows,
// requests, files, output and exit status with what the case expects. main fills one Run,
// reachable through a global pointer, before it constructs the application; constructing that
// calls StartService, which writes the served files and settings and queues StartDriver. The
// driver then acts on the windows from inside the program's own event loop and usually ends the
// run by closing one. The case's check follows, while the fake service can still be asked for its
// request log.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace {

using in_process_run::Require;
using in_process_run::WindowTitled;
using vell::networking::FileInfo;
using vell::networking::FileInfoList;
using vell::networking::testing::ConsoleCapture;
using vell::networking::testing::FakeReply;
using vell::networking::testing::FakeService;

// Generous: a sanitizer build beside others on a loaded machine takes tens of seconds to
// show a window; a wait ends as soon as its condition holds.
constexpr int kPatience = 60000;
constexpr char kMainTitle[] = "Tessaly - Demo Show - Demo Theatre";
constexpr char kDownloadTitle[] = "Downloading Show";
constexpr char kNoticeTitle[] = "Files Were Updated";
// Customer name, show name and license id of the listing in ServeShow, joined by "-". A change
// there must be made here too, or the checks look in the wrong folder.
constexpr char kShowFolderName[] = "Acme Theatre-Demo Show-L-1";
// Written to the credentials file by StartService, expected in the listing request by firstStart,
// and searched for in the captured output at the end of main.
constexpr char kCredential[] = "c-1";
constexpr char kNetworkError[] =
    "There has been a network error. Please check your network connection and try again.";
// Anchored at both ends, so text before or after fails the match. The last word is the message
// that ShowInfoExpired puts into its reply.
const QRegularExpression kExpired(QStringLiteral("^Unable to Get Show Information\\.Expired$"));

// The product as it ships, counting the main window controllers by the players they ask
// for; without the welcome notice.
class CountingProduct : public vell::qt::TessalyPlayerFactory {
public:
    CountingProduct() { showRehearsalNotice = false; }

    std::unique_ptr<Interface> CreatePlayerInterface(const QString& showFolder,
                                                     std::shared_ptr<vell::PlayerOscCallback> osc) override
    {
        // Counted before the base class is called, so an attempt that throws counts as well.
        ++players;
        folders << showFolder;
        return TessalyPlayerFactory::CreatePlayerInterface(showFolder, std::move(osc));
    }

    // Static because the application takes ownership of the product and the checks hold no pointer
    // to it. One case per process means the values need no reset.
    static inline int players = 0;
    static inline QStringList folders;
    // Starts just before the start-up check.
    static inline QElapsedTimer clock;
};

// One served file: its name under /files/, its listing entry's type and name, and where
// the download puts it in the show folder.
struct Served {
    QString source; // in the bundled demo show
    QString servedName;
    std::string type;
    QString localPath;
};

// The show data and the score are stored under the show folder's name, not under their bundled
// one; the artwork and songs keep their paths. The firstStart check relies on these local paths.
const std::vector<Served>& DemoFiles()
{
    static const std::vector<Served> files{
        {"Demo Show.showdata", "showdata.bin", "SHOWDATA", QString(kShowFolderName) + ".showdata"},
        {"Demo Show.score", "score.bin", "SCORE", QString(kShowFolderName) + ".score"},
        {"AlbumArtwork.jpg", "artwork.bin", "ARTWORK", "AlbumArtwork.jpg"},
        {"data/1.mid", "1.mid", "SONG", "data/1.mid"},
        {"data/2.mid", "2.mid", "SONG", "data/2.mid"},
        {"data/10.mid", "10.mid", "SONG", "data/10.mid"},
    };
    return files;
}

// What a case changes before the start.
struct Setup {
    // Must be "major.minor", since ServeShow splits it at the dot. A prepared folder holds version
    // 1.1, so the default means that the log is up to date.
    QString logVersion = "1.1";
    bool prepareShowFolder = false; // the files of an earlier download are in place
    bool changeSong2 = false;       // the service has another "2.mid"
    bool unreadableLocalLog = false; // the folder also holds a newer log of a later format
    bool brokenShowData = false;
    bool refusedPort = false;
    bool commandLineShow = false;
    int requestTimeoutMs = 15000;
    // Called after ServeShow, so it can read servedBytes and give another answer to a request that
    // ServeShow has already scripted.
    std::function<void(FakeService&)> script = nullptr;
};

struct Run {
    QTemporaryDir home;
    QTemporaryDir served;
    QString bundled;
    QString caseName;
    Setup setup;
    std::unique_ptr<FakeService> service;
    std::function<void()> driver;
    // Filled by ServeShow with the bytes as served, after any change the case asks for, so it can
    // differ from both the bundled and the prepared files.
    std::map<QString, QByteArray> servedBytes; // local path -> bytes
};

// The start-up function and the timer callback take no arguments and reach the case through this
// pointer. It is null until main has created its Run.
Run* run = nullptr;

QString DataFolder()
{
    return QDir(run->home.path()).filePath("tessaly");
}

QString ShowFolder()
{
    return QDir(DataFolder()).filePath(kShowFolderName);
}

QString LogName(const QString& version)
{
    return "Demo Show-" + version + ".logdata";
}

// A file that cannot be opened reads as empty, so a missing download shows up as a difference from
// the served bytes, not as an exception.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates missing parent folders and throws on a short write, so a case never runs on
// half-prepared files. The mode is set after closing and therefore does not depend on the
// process's umask.
void WriteFile(const QString& path, const QByteArray& bytes, mode_t mode = 0644)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// The bundled 1.0 log with only its version field replaced; the events are the same in every
// version served.
QByteArray DemoLog(const QString& version)
{
    QJsonObject log = QJsonDocument::fromJson(ReadFile(QDir(run->bundled).filePath("Demo Show-1.0.logdata"))).object();
    log["version"] = version;
    return QJsonDocument(log).toJson();
}

// Serves the demo show's files and lists them, the change log as version logVersion.
void ServeShow()
{
    const Setup& setup = run->setup;
    FileInfoList listing;
    listing.customer_name = "Acme Theatre";
    listing.show_name = "Demo Show";
    listing.license_id = "L-1";
    // Keeps three things in step for each file: the bytes on the service's disk, the copy in
    // servedBytes and the listing entry.
    auto add = [&](const std::string& type, const QString& servedName, const QString& localPath,
                   const QByteArray& bytes, const QString& recommended) {
        WriteFile(QDir(run->served.path()).filePath(servedName), bytes);
        run->servedBytes[localPath] = bytes;
        FileInfo file;
        file.cloud_id = "cloud-" + servedName.toStdString();
        file.file_type = type;
        file.original_file_created = 1000000000;
        // The size of the bytes as served. With changeSong2 the listing thus promises 64 bytes
        // more than a prepared folder holds.
        file.size = bytes.size();
        file.recommended_filename = recommended.toStdString();
        // The name is percent-encoded because the log's contains a space: "Demo Show-1.1.logdata"
        // becomes "Demo%20Show-1.1.logdata".
        file.link = run->service->baseUrl() + "/files/" + QUrl::toPercentEncoding(servedName).toStdString();
        if (type == "LOG") {
            // "1.2" gives major version 1 and minor version 2; only the log's entry gets version
            // numbers.
            const QStringList parts = setup.logVersion.split('.');
            file.major_version = parts.at(0).toUInt();
            file.minor_version = parts.at(1).toUInt();
        }
        listing.files.push_back(file);
    };
    for (const Served& file : DemoFiles()) {
        QByteArray bytes = ReadFile(QDir(run->bundled).filePath(file.source));
        // Replaced before the size is taken, so listing and content agree: the download succeeds
        // and only opening the show fails.
        if (file.type == "SHOWDATA" && setup.brokenShowData)
            bytes = "this is not a show";
        if (file.servedName == "2.mid" && setup.changeSong2)
            bytes.append(QByteArray(64, '\0'));
        add(file.type, file.servedName, file.localPath, bytes, QFileInfo(file.source).fileName());
    }
    const QString log = LogName(setup.logVersion);
    add("LOG", log, log, DemoLog(setup.logVersion), log);
    // Scripted last, since the reply body is built from the complete listing.
    run->service->script("POST", "/getallshowfiles", {{200, vell::networking::testing::FileListingBody(listing)}});
}

// The files of an earlier download: the demo show under the names the download gives,
// with the change log of version 1.1.
void PrepareShowFolder()
{
    // Copies the bundled files, not the served ones, so whatever a case changes in ServeShow makes
    // the local file outdated.
    for (const Served& file : DemoFiles())
        WriteFile(QDir(ShowFolder()).filePath(file.localPath), ReadFile(QDir(run->bundled).filePath(file.source)));
    WriteFile(QDir(ShowFolder()).filePath(LogName("1.1")), DemoLog("1.1"));
    if (run->setup.unreadableLocalLog) {
        // Version 1.5 is newer than the served 1.1, so this log stays the newest in the folder
        // even after the download.
        QJsonObject log = QJsonDocument::fromJson(DemoLog("1.5")).object();
        log["formatVersion"] = 2;
        WriteFile(QDir(ShowFolder()).filePath(LogName("1.5")), QJsonDocument(log).toJson());
    }
}

// Once the program shows its first window: the start-up check runs local event loops of
// the web client before that, in which the driver must not wait.
void StartDriver()
{
    // Tries again every 10 ms through a timer, not in a waiting loop, so that control goes back to
    // the program between tries.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    if (std::none_of(windows.begin(), windows.end(), [](QWindow* window) { return window->isVisible(); })) {
        QTimer::singleShot(10, qApp, StartDriver);
        return;
    }
    // The driver is called from a timer event, and exceptions must not pass through Qt's event
    // loop. One is turned into a failed expectation here.
    try {
        run->driver();
    } catch (const std::exception& e) {
        Require(false, QString("the driver failed: ") + e.what());
    }
}

// Before the Launcher exists: the service, its files and the settings files.
void StartService()
{
    // Keeps a proxy set up on the machine from getting between the program and the service on the
    // local host.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    run->service = std::make_unique<FakeService>(run->served.path().toStdString());
    if (run->setup.prepareShowFolder)
        PrepareShowFolder();
    // Needs the running service, because each listed link contains its base URL.
    ServeShow();
    if (run->setup.script)
        run->setup.script(*run->service);
    std::string baseUrl = run->service->baseUrl();
    // Listening on port 0 lets the system pick a free port. The listener closes at the end of this
    // block, so a connection to that port is refused at once and no time limit has to run out.
    if (run->setup.refusedPort) {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        baseUrl = "http://127.0.0.1:" + std::to_string(closed.serverPort());
    }
    // Both settings files have to be in place before the program reads them, which is why they are
    // written here, during the application's construction.
    WriteFile(QDir(DataFolder()).filePath(vell::AppSettings::kFileName),
              QByteArray("[WebService]\nbaseUrl=") + baseUrl.c_str() + "\nrequestTimeoutMs=" +
                  QByteArray::number(run->setup.requestTimeoutMs) + "\n");
    WriteFile(QDir(DataFolder()).filePath(vell::WebServiceSettings::kCredentialsFile),
              QByteArray("[WebService]\ncredential=") + kCredential + "\n", 0600);
    QTimer::singleShot(0, qApp, StartDriver);
    CountingProduct::clock.start();
}

// Returns null after a failed wait, or when the window is no QQuickWindow. The failure is already
// reported then, with the titles that were visible, so callers only need to return.
QQuickWindow* WaitForWindow(const QString& title, int patience = kPatience)
{
    QWindow* window = nullptr;
    if (QTest::qWaitFor([&] { return (window = WindowTitled(title)) != nullptr; }, patience))
        return qobject_cast<QQuickWindow*>(window);
    QStringList shown;
    for (QWindow* other : QGuiApplication::topLevelWindows())
        if (other->isVisible())
            shown << other->property("title").toString();
    Require(false, "no window titled \"" + title + "\"; shown: " + shown.join(", "));
    return qobject_cast<QQuickWindow*>(window);
}

// Like WaitForWindow, but a missing window is an answer here and not a failure. It suits checks
// that something does not appear.
bool Seen(const QString& title, int patience)
{
    return QTest::qWaitFor([&] { return WindowTitled(title) != nullptr; }, patience);
}

// Counts logged requests whose path begins with the prefix: "/files/" counts all file downloads,
// "/files/2.mid" those of one song.
int Requests(const std::string& prefix)
{
    int count = 0;
    for (const auto& request : run->service->log())
        count += request.path.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

// The main window opens, without the notice unless one is expected; then it is closed.
void ExpectMainWindow(const QString& notice, int patience = kPatience)
{
    QQuickWindow* main = WaitForWindow(kMainTitle, patience);
    if (!main)
        return;
    // That no notice comes can only be shown by waiting for a while; half a second is given to it
    // here.
    if (notice.isEmpty()) {
        Require(!Seen(kNoticeTitle, 500), "a \"Files Were Updated\" notice");
    } else if (QWindow* shown = WaitForWindow(kNoticeTitle)) {
        Require(shown->property("text").toString() == notice, "notice: " + shown->property("text").toString());
        shown->close();
    }
    // The download window goes with its controller's deferred deletion, which may still be queued
    // when the main window is already up.
    Require(QTest::qWaitFor([] { return !WindowTitled(kDownloadTitle); }, kPatience), "the download window stays");
    // Ends the run, so the caller's check can follow. Each early return above leaves the main
    // window alone because there is none.
    main->close();
}

QQuickItem* DownloadItem(QQuickWindow* window, const char* name)
{
    return window->findChild<QQuickItem*>(QLatin1String(name));
}

// Waits until the download transfers the stalled "2.mid".
QQuickWindow* DownloadInFlight()
{
    QQuickWindow* window = WaitForWindow(kDownloadTitle);
    if (!window)
        return nullptr;
    // The status text shows that the transfer phase has begun, the request log that the stalled
    // song has been reached. Only after both does a cancel hit a transfer in progress.
    QQuickItem* status = DownloadItem(window, "downloadStatusText");
    if (!Require(status && QTest::qWaitFor(
                               [&] { return status->property("text").toString() == "Status: Getting Show Data..."; },
                               kPatience),
                 "no \"Getting Show Data...\""))
        return nullptr;
    Require(QTest::qWaitFor([] { return Requests("/files/2.mid") > 0; }, kPatience), "no request of 2.mid");
    return window;
}

bool NoTemporaryFiles()
{
    // Searches the whole temporary home, hidden files included, so a partial download is found
    // wherever it was written.
    QDirIterator it(run->home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (it.next().endsWith(".tmp"))
            return false;
    return true;
}

void StalledSong2(FakeService& service)
{
    FakeReply stall;
    stall.mode = "stall";
    service.script("GET", "/files/2.mid", {stall});
}

// Only the show information fails. The listing is still answered, so the program gets as far as
// the download window before the error.
void ShowInfoExpired(FakeService& service)
{
    service.script("POST", "/getshowinfo", {{404, QByteArray(R"({"message":"Expired"})")}});
}

// After Cancel or a closed download window: the local files, quickly, no notice.
void StoppedDownloadOpensTheLocalShow(bool cancel)
{
    QQuickWindow* window = DownloadInFlight();
    if (!window)
        return;
    // The clock has run since before the start-up check, so the time of the stop is kept to report
    // only the delay that follows it.
    const qint64 stoppedAt = CountingProduct::clock.elapsed();
    if (cancel) {
        QQuickItem* button = DownloadItem(window, "downloadCancelButton");
        if (!Require(button, "no Cancel button"))
            return;
        // A real mouse click at the button's centre, converted from item to window coordinates, so
        // the button must also be reachable on screen.
        QTest::mouseClick(window, Qt::LeftButton, {}, button->mapToScene(button->boundingRect().center()).toPoint());
    } else {
        window->close();
    }
    // The launch begins once the download has stopped, well before the stalled transfer
    // would end (the service holds it 60 s, the idle limit is 300 s), even in a sanitizer
    // build on a loaded machine; the main window may take longer to load.
    const bool launched = QTest::qWaitFor([] { return CountingProduct::players == 1; }, 30000);
    Require(launched, QString("no launch %1 ms after the stop").arg(CountingProduct::clock.elapsed() - stoppedAt));
    ExpectMainWindow({});
}

QWindow* DownloadErrorDialog()
{
    QWindow* dialog = nullptr;
    Require(QTest::qWaitFor(
                [&] {
                    // Searched by object name, since the title is just "Error". The windows are
                    // listed afresh on each try, because the dialog appears only once the download
                    // has failed.
                    for (QWindow* window : QGuiApplication::topLevelWindows())
                        if (window->objectName() == "downloadErrorDialog" && window->isVisible())
                            dialog = window;
                    return dialog != nullptr;
                },
                kPatience),
            "no download error dialog");
    return dialog;
}

void ErrorDialogLeadsToTheLocalShow(bool viaOk, const QRegularExpression& text)
{
    QWindow* dialog = DownloadErrorDialog();
    if (!dialog)
        return;
    Require(dialog->property("title").toString() == "Error", "dialog title " + dialog->property("title").toString());
    Require(text.match(dialog->property("text").toString()).hasMatch(),
            "dialog text " + dialog->property("text").toString());
    // Checked while the dialog is still open: the download window must go by itself, not through
    // the answer to the dialog.
    Require(QTest::qWaitFor([] { return !WindowTitled(kDownloadTitle); }, kPatience), "the download window stays");
    if (viaOk)
        QMetaObject::invokeMethod(dialog, "runOkAction");
    else
        dialog->close();
    QQuickWindow* main = WaitForWindow(kMainTitle);
    if (!main)
        return;
    // Closing the dialog could end the program as if its last window had gone. The pause gives
    // that time to happen before the main window is checked.
    QTest::qWait(300);
    Require(main->isVisible(), "the program ended with the dialog");
    ExpectMainWindow({});
}

struct Case {
    Setup setup;
    std::function<void()> driver;
    // Checked after the run, with its exit status and captured standard error.
    std::function<void(int status, const std::string& err)> check;
};

std::map<QString, Case> Cases()
{
    const QString both = "The event log has been updated to version 1.1 and the show files have been repaired or "
                         "updated to the latest version.";
    // main builds this map before it sets the run pointer. The lambdas may therefore use run only
    // inside their bodies, which are called later, and must not capture anything taken from it
    // here.
    std::map<QString, Case> cases;
    cases["firstStart"] = {
        {},
        [both] {
            // The listing request comes before any window, so it is already first in the log when
            // the driver runs.
            const auto& request = run->service->log();
            Require(!request.empty() && (request.front().query.find("hash=c-1") != std::string::npos ||
                                         request.front().body.contains("hash=c-1")),
                    "the file list request carries no hash=c-1");
            if (!WaitForWindow(kDownloadTitle))
                return;
            ExpectMainWindow(both);
        },
        [](int status, const std::string&) {
            Require(status == 0, QString("status %1").arg(status));
            // Byte for byte, at the local path the program should have chosen, so a wrong file
            // name fails just like wrong content.
            for (const auto& [local, bytes] : run->servedBytes)
                Require(ReadFile(QDir(ShowFolder()).filePath(local)) == bytes, local + " differs");
            Require(CountingProduct::players == 1, QString("%1 main windows").arg(CountingProduct::players));
            // value(0) gives an empty string if no show was opened, so the check fails with a
            // message and does not read past the list.
            Require(CountingProduct::folders.value(0) == ShowFolder(), "opened " + CountingProduct::folders.value(0));
        }};
    cases["secondStart"] = {
        {.prepareShowFolder = true},
        [] {
            Require(!WindowTitled(kDownloadTitle), "a download window");
            ExpectMainWindow({});
        },
        // The service is asked once the run has ended: closing the main window ended it.
        [](int status, const std::string&) {
            Require(status == 0, QString("status %1").arg(status));
            Require(CountingProduct::folders == QStringList{ShowFolder()}, "opened " + CountingProduct::folders.join(","));
            // One listing and no file requests: an unchanged folder costs a single question to the
            // service.
            Require(Requests("/getallshowfiles") == 1 && Requests("/files/") == 0,
                    QString("requests: %1 listings, %2 files")
                        .arg(Requests("/getallshowfiles"))
                        .arg(Requests("/files/")));
        }};
    // The local log is 1.1 and the other files match the listing, so the notice speaks of the log
    // alone and not of repaired files.
    cases["newerLogOnly"] = {
        {.logVersion = "1.2", .prepareShowFolder = true},
        [] { ExpectMainWindow("The event log has been updated to version 1.2."); },
        [](int status, const std::string&) {
            Require(status == 0, QString("status %1").arg(status));
            Require(QFileInfo::exists(QDir(ShowFolder()).filePath(LogName("1.2"))), "no 1.2 change log");
        }};
    // Shared by the cases without a usable listing: the program must report the reason and open
    // "Demo Show" in the data folder, not the folder of the downloaded show. The text is kept as a
    // pointer until the check runs, so pass string literals only.
    const auto localDemo = [](const char* line) {
        return [line](int status, const std::string& err) {
            Require(status == 0, QString("status %1").arg(status));
            Require(err.find(line) != std::string::npos, QString("standard error lacks \"%1\"").arg(line));
            Require(CountingProduct::folders == QStringList{QDir(DataFolder()).filePath("Demo Show")},
                    "opened " + CountingProduct::folders.join(","));
        };
    };
    cases["refusedPort"] = {{.refusedPort = true},
                            [] { ExpectMainWindow({}); },
                            localDemo("Getting file list failed: Connection refused")};
    // The service's reply body becomes the reason in the expected line, which is why "down"
    // appears in both.
    cases["listingFails"] = {
        {.script = [](FakeService& service) { service.script("POST", "/getallshowfiles", {{500, QByteArray("down")}}); }},
        [] { ExpectMainWindow({}); },
        localDemo("Getting file list failed: down")};
    cases["listingStalls"] = {{.requestTimeoutMs = 1000,
                               .script =
                                   [](FakeService& service) {
                                       FakeReply stall;
                                       stall.mode = "stall";
                                       service.script("POST", "/getallshowfiles", {stall});
                                   }},
                              [] { ExpectMainWindow({}); },
                              // The line names the limit that ended the request: the setting's 1 s,
                              // not the default 15 s, however slow the machine.
                              localDemo("Getting file list failed: The request timed out after 1 s")};
    const auto localFiles = [](int status, const std::string&) {
        Require(status == 0, QString("status %1").arg(status));
        // Compared with the bundled song, which is what the folder was prepared with. The served
        // one is 64 bytes longer, so a partly or fully replaced file would be noticed.
        Require(ReadFile(QDir(ShowFolder()).filePath("data/2.mid")) ==
                    ReadFile(QDir(run->bundled).filePath("data/2.mid")),
                "the stalled file changed");
        Require(NoTemporaryFiles(), "a .tmp file is left");
        Require(CountingProduct::folders == QStringList{ShowFolder()}, "opened " + CountingProduct::folders.join(","));
    };
    // The longer song on the service gives the program something to download over the prepared
    // folder, and the stall holds it there until the driver cancels.
    cases["cancel"] = {{.prepareShowFolder = true, .changeSong2 = true, .script = StalledSong2},
                       [] { StoppedDownloadOpensTheLocalShow(true); },
                       localFiles};
    cases["closeDownloadWindow"] = {{.prepareShowFolder = true, .changeSong2 = true, .script = StalledSong2},
                                    [] { StoppedDownloadOpensTheLocalShow(false); },
                                    localFiles};
    cases["showInfoExpiredOk"] = {{.prepareShowFolder = true, .changeSong2 = true, .script = ShowInfoExpired},
                                  [] { ErrorDialogLeadsToTheLocalShow(true, kExpired); },
                                  localFiles};
    cases["showInfoExpiredClosed"] = {{.prepareShowFolder = true, .changeSong2 = true, .script = ShowInfoExpired},
                                      [] { ErrorDialogLeadsToTheLocalShow(false, kExpired); },
                                      localFiles};
    // A "2.mid" that is not what the listing promises fails with its own reason under the
    // general text, within 2 s of the excess, and the old show opens.
    const auto hostileSong2 = [localFiles](const char* mode, std::optional<qint64> contentLength, const char* reason) {
        // Builds a whole case from a reply mode, an announced length if there is one, and the
        // reason expected in the dialog. All variants start from a prepared folder and must leave
        // its old song untouched.
        return Case{{.prepareShowFolder = true,
                     .changeSong2 = true,
                     .script =
                         [mode, contentLength](FakeService& service) {
                             // Starts from the song as listed; ServeShow has stored these bytes
                             // before the script is called.
                             FakeReply reply{200, run->servedBytes.at("data/2.mid")};
                             reply.mode = mode;
                             reply.contentLength = contentLength;
                             if (reply.mode == "endless") {
                                 reply.body = QByteArray();
                                 // Paced, so that a download without a bound fills no disk.
                                 reply.pieceBytes = 64 * 1024;
                                 // 64 KiB every 10 ms is about 6.5 MB per second, so the listed
                                 // size is soon passed while the amount sent stays limited.
                                 reply.intervalMs = 10;
                             } else if (!contentLength) {
                                 // Without an announced length of its own, the reply carries only
                                 // half of the listed bytes. hugeSong takes neither branch: it
                                 // keeps the full body and only announces too much.
                                 reply.body = reply.body->left(reply.body->size() / 2);
                             }
                             service.script("GET", "/files/2.mid", {reply});
                         }},
                    [reason] {
                        // The size is read here, when the driver runs, and replaces %1 in the
                        // reason. If 5000 bytes were listed, the pattern would end in "where 5000
                        // are listed", while \d+ leaves the number of bytes sent open.
                        const QString listed = QString::number(run->servedBytes.at("data/2.mid").size());
                        const QString text = kNetworkError + QString("\n\"2.mid\": ") + QString(reason).arg(listed);
                        ErrorDialogLeadsToTheLocalShow(true, QRegularExpression("^" + text + "$"));
                    },
                    [localFiles](int status, const std::string& err) {
                        localFiles(status, err);
                        const auto log = run->service->log();
                        const auto song2 = std::find_if(log.begin(), log.end(), [](const auto& request) {
                            return request.path == "/files/2.mid";
                        });
                        // The end test comes first, so a song that was never requested fails the
                        // check without being dereferenced. The times are the service's own, in
                        // seconds, and do not include the wait for the dialog.
                        Require(song2 != log.end() && song2->end - song2->start < 2.0,
                                "2.mid was not stopped within 2 s");
                    }};
    };
    cases["shortSong"] = hostileSong2("length", std::nullopt, "The server sent \\d+ bytes where %1 are listed");
    cases["endlessSong"] =
        hostileSong2("endless", std::nullopt, "The server sent at least \\d+ bytes where %1 are listed");
    cases["hugeSong"] =
        hostileSong2("length", qint64{1000000000000}, "The server announced 1000000000000 bytes where %1 are listed");
    // A first start has no files of its own: the failed start says why and that the next
    // start tries again.
    cases["firstStartDownloadFails"] = {
        {.script =
             [](FakeService& service) {
                 FakeReply empty{200, QByteArray()};
                 service.script("GET", "/files/showdata.bin", {empty});
             }},
        [] {
            // Closing the dialog lets the start go on. With no local files it then fails by
            // itself, so no main window is awaited.
            if (QWindow* dialog = DownloadErrorDialog())
                dialog->close();
        },
        [](int status, const std::string& err) {
            Require(status == 1, QString("status %1").arg(status));
            // Joins both causes, the failed download and the show that could not be opened. The
            // text stops after the last colon, so the reason given there is left open.
            const std::string text = "Start-up failed: The show download failed: " + std::string(kNetworkError) +
                                     "\n\"Acme Theatre-Demo Show-L-1.showdata\": The server sent an empty file\n"
                                     "Without its files the show could not be opened: ";
            Require(err.find(text) != std::string::npos, "no download failure in the failed start");
            Require(err.find("\nThe next start tries the download again.\n") != std::string::npos,
                    "no word of the next start");
        }};
    // The download itself refuses a change log it cannot read, so the unreadable log is
    // one that was already in the folder.
    cases["unreadableLogAfterDownload"] = {
        {.prepareShowFolder = true, .changeSong2 = true, .unreadableLocalLog = true},
        [] {
            // The download of the changed song has to finish before this dialog can appear.
            // Closing it ends the program with status 1.
            QQuickWindow* dialog = WaitForWindow("Loading Edits Failed");
            if (!dialog)
                return;
            Require(!WindowTitled(kMainTitle), "a main window");
            dialog->close();
        },
        [](int status, const std::string&) { Require(status == 1, QString("status %1").arg(status)); }};
    // The driver only sees the download window and closes nothing: the run has to end on its own
    // when the show data cannot be read.
    cases["brokenShowDataAfterDownload"] = {
        {.brokenShowData = true},
        [] { WaitForWindow(kDownloadTitle); },
        [](int status, const std::string& err) {
            Require(status == 1, QString("status %1").arg(status));
            Require(err.find("Start-up failed: ") != std::string::npos, "no \"Start-up failed: \"");
            Require(QFileInfo::exists(QDir(DataFolder()).filePath("vell_pm_error_log.txt")), "no error log");
        }};
    // On a screen (Xvfb): the window mid-download, for a look.
    cases["screenshot"] = {{.script =
                                [](FakeService& service) {
                                    // 4096 bytes every 100 ms is about 40 kB per second, which
                                    // keeps the score in transfer long enough to take the picture.
                                    FakeReply slow;
                                    slow.mode = "trickle";
                                    slow.pieceBytes = 4096;
                                    slow.intervalMs = 100;
                                    service.script("GET", "/files/score.bin", {slow});
                                }},
                           [both] {
                               QQuickWindow* window = WaitForWindow(kDownloadTitle);
                               QQuickItem* bar = window ? DownloadItem(window, "downloadProgressBar") : nullptr;
                               if (!Require(bar, "no progress bar") ||
                                   !Require(QTest::qWaitFor([bar] { return bar->property("value").toDouble() > 0.3; },
                                                            kPatience),
                                            "the bar does not fill"))
                                   return;
                               QTest::qWait(300);
                               const QImage image = window->grabWindow();
                               Require(QDir().mkpath(VELL_TEST_ARTIFACTS_DIR) &&
                                           image.save(VELL_TEST_ARTIFACTS_DIR "/show-download.png"),
                                       "the screenshot could not be saved");
                               // Tested after the picture was taken: a bar still below full proves
                               // that the picture shows a download in progress.
                               Require(bar->property("value").toDouble() < 1.0, "the download ended too soon");
                               ExpectMainWindow(both);
                           },
                           [](int status, const std::string&) { Require(status == 0, QString("status %1").arg(status)); }};
    cases["commandLineShow"] = {{.commandLineShow = true},
                                [] { ExpectMainWindow({}); },
                                [](int status, const std::string&) {
                                    Require(status == 0, QString("status %1").arg(status));
                                    // A show named on the command line must start without a single
                                    // request, although the settings do configure a service.
                                    Require(run->service->log().empty(), "the service was asked");
                                    Require(CountingProduct::folders ==
                                                QStringList{QDir(run->home.path()).filePath("Demo Show")},
                                            "opened " + CountingProduct::folders.join(","));
                                }};
    return cases;
}

} // namespace

// Qt calls the registered function while the application object is being constructed, so main must
// have set run and the environment before that.
Q_COREAPP_STARTUP_FUNCTION(StartService)

int main(int argc, char** argv)
{
    const auto cases = Cases();
    // Exit status 2 marks a wrong call. The argument count is tested first, so argv[1] is looked
    // up only if it exists.
    if (argc != 2 || cases.count(argv[1]) == 0) {
        std::cerr << "usage: " << argv[0] << " <case>\n";
        return 2;
    }
    Run state;
    run = &state;
    state.caseName = argv[1];
    state.setup = cases.at(state.caseName).setup;
    state.driver = cases.at(state.caseName).driver;
    // Found relative to the executable, so the test works from any current directory as long as
    // the demo show lies beside it.
    state.bundled = QDir(QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath()).filePath("demo-show/Demo Show");
    // Set before the application exists, so that all settings, shows and logs go to the temporary
    // folder and the user's own stay untouched.
    qputenv("HOME", state.home.path().toUtf8());
    qputenv("XDG_DATA_HOME", state.home.path().toUtf8());

    // A named variable, because the argument list below points into its buffer for as long as the
    // application lives.
    QByteArray showFolder = QDir(state.home.path()).filePath("Demo Show").toLocal8Bit();
    if (state.setup.commandLineShow)
        std::filesystem::copy(state.bundled.toStdString(), showFolder.toStdString(),
                              std::filesystem::copy_options::recursive);
    char option[] = "--show";
    // Qt keeps using the argument count and array after construction, so both are locals of main
    // that outlive the application. Without a command line show the count is 1 and the list ends
    // after the program name.
    char* arguments[] = {argv[0], option, showFolder.data(), nullptr};
    int arguments_count = state.setup.commandLineShow ? 3 : 1;
    if (!state.setup.commandLineShow)
        arguments[1] = nullptr;

    int status = -1;
    std::string out;
    std::string err;
    {
        // The capture starts before the application and its output is read only after the
        // application is gone, so messages from start-up and shutdown are both included.
        ConsoleCapture console;
        {
            vell::qt::MusicalApp app(arguments_count, arguments, std::make_unique<CountingProduct>());
            status = app.ExitStatus();
            // The log, while the service still runs.
            try {
                // Receives the standard error captured so far. An exception, such as from a
                // missing map key, becomes a failed expectation, and the service is still shut
                // down in order.
                cases.at(state.caseName).check(status, console.Err());
            } catch (const std::exception& e) {
                Require(false, QString("the check failed: ") + e.what());
            }
            // Stopped before the application object goes, since it was created during that
            // object's lifetime. The request log is gone after this.
            state.service.reset();
        }
        out = console.Out();
        err = console.Err();
    }
    // Holds for every case, whatever its own check looks at: neither output stream may contain the
    // credential.
    Require(out.find(kCredential) == std::string::npos && err.find(kCredential) == std::string::npos,
            "the credential was printed");
    return in_process_run::Report();
}
