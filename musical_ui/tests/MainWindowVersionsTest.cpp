// Change-log versions in the whole main window on a copy of the demo show whose log is
// "Show-1.0.logdata", against the fake web service: local save, share, fetching the
// latest version and the event log manager. Files "Show-M.m.logdata" are copies of the
// demo log with another version, written after the show opened.
#include "MainControllerHarness.h"

#include "ConsoleCapture.h"
#include "FakeService.h"

#include "musical_ui/WebServiceSettings.h"
#include "controllers/versions/ChangelogListModel.h"
#include "controllers/versions/ChangelogManagerController.h"
#include "controllers/editing/EditController.h"
#include "controllers/editing/EditPanelQml.h"
#include "controllers/main/MusicalMainQml.h"

#include "player_core/Interface.h"
#include "vell_core/ChangeLog.h"
#include "vell_core/Cut.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using vell::networking::testing::ConsoleCapture;
using vell::networking::testing::FakeReply;
using vell::networking::testing::FakeService;
using vell::networking::testing::LoggedRequest;
namespace fs = std::filesystem;

namespace {

// Each test starts with the demo log renamed to this file name and opened in the main window, with
// the web settings pointing at the fake service. A test writes further logs, scripts the service's
// replies and calls the controller's slots; then it compares the files in the show folder, the
// version held by the player, the dialogs and the requests the service logged. Saves, shares and
// downloads are finished when their call returns, so results are checked directly after it, and
// whatever must happen meanwhile is put on a timer beforehand. The service, the folder it serves
// and the console capture last for the whole run, the harness for one test.
constexpr char kShowLog[] = "Show-1.0.logdata";

// The entries keep the order given, which lets a test hand over an unsorted list. {{1,0},{3,0}}
// gives two objects with a comma between them; an empty vector gives an empty array, the answer of
// a server without logs.
QByteArray LogsBody(const std::vector<std::pair<int, int>>& versions)
{
    QByteArray entries;
    for (const auto& [major, minor] : versions) {
        if (!entries.isEmpty())
            entries += ",";
        entries += QStringLiteral("{\"major\":%1,\"minor\":%2,\"update_time\":1700000000}").arg(major).arg(minor).toUtf8();
    }
    return "{\"result\":{\"available_logs\":[" + entries + "]}}";
}

// "file" is the name under which the fake service serves the log, "name" the one it recommends for
// storing it. The two differ so that a test can recommend a bad name for a good file. The version
// in the reply is fixed at 3.1. The strings go into the JSON unescaped, so they must not contain
// quotes or backslashes.
QByteArray LinkBody(const std::string& base, const std::string& file, const std::string& name)
{
    return QByteArray::fromStdString("{\"result\":{\"major\":3,\"minor\":1,\"update_time\":1,\"download_link\":\"" +
                                     base + "/files/" + file + "\",\"recommendedFilename\":\"" + name + "\"}}");
}

// Lists the change logs and also names containing ".download", so that comparing two lists reveals
// a partial download left behind. The result is sorted because a directory iterator promises no
// order. The extension is compared with its case: "Show-2.0.LOGDATA" is not listed.
std::vector<std::string> Names(const QString& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.toStdString()))
        if (entry.path().extension() == ".logdata" || entry.path().filename().string().find(".download") !=
                                                          std::string::npos)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The path is compared without the query, which a logged request keeps in a field of its own. The
// matches stay in the order of the log.
std::vector<LoggedRequest> Requests(FakeService& service, const std::string& path)
{
    std::vector<LoggedRequest> found;
    for (LoggedRequest& request : service.log())
        if (request.path == path)
            found.push_back(std::move(request));
    return found;
}

} // namespace

// Only harness_ is replaced for each test. Replies and the request log are cleared through the
// service's reset, but files written to served_ stay, so a test that needs a remote log writes it
// itself.
class MainWindowVersionsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleCapture> console_;
    std::unique_ptr<MainControllerHarness> harness_;
    std::unique_ptr<FakeService> service_;
    // The root of what the fake service offers for download under "/files/". It must exist before
    // initTestCase builds the service on its path.
    QTemporaryDir served_;

    vell::qt::MusicalMainController& Main() { return harness_->Controller(); }
    QString ShowFile(const QString& name) const { return harness_->show.FilePath(name); }

    // A copy of the demo log as that version, under that name in the show folder.
    void WriteLog(const QString& name, uint16_t major, uint16_t minor, const QString& folder = {})
    {
        // The copy is made from Show-1.0, so this works only while that file is still in the show
        // folder. The version is set inside the log independently of the file name, and the two
        // may differ: "Show-1.logdata" is written with version 1.0.
        CL::ChangeLog log(ShowFile(kShowLog).toStdString());
        log.SetVersion(cmn::VELLVersion(major, minor));
        log.Save(QDir(folder.isEmpty() ? harness_->show.Folder() : folder).filePath(name).toStdString());
    }
    // Leaves exactly the named change logs in the show folder (Show-1.0 stays readable
    // as the source of copies until the end).
    void Keep(const std::vector<std::pair<QString, std::pair<int, int>>>& logs, bool keepShowLog = false)
    {
        // The copies come before the removal, because each of them is read from Show-1.0. The
        // player goes on holding the log it opened, version 1.0, even when the file is gone.
        for (const auto& [name, version] : logs)
            WriteLog(name, static_cast<uint16_t>(version.first), static_cast<uint16_t>(version.second));
        if (!keepShowLog)
            QFile::remove(ShowFile(kShowLog));
    }
    void WriteSettings(const QString& baseUrl, const QByteArray& credentials, QFile::Permissions permissions)
    {
        const QString folder = harness_->DataFolder();
        QDir().mkpath(folder);
        QFile general(QDir(folder).filePath("general_settings.vell"));
        // A failed check in this helper ends only the helper: the calling test goes on, although
        // it is marked as failed.
        QVERIFY(general.open(QIODevice::WriteOnly | QIODevice::Truncate));
        general.write("[WebService]\nbaseUrl=" + baseUrl.toUtf8() + "\nrequestTimeoutMs=5000\n");
        general.close();
        QFile secrets(QDir(folder).filePath("web_credentials.vell"));
        QVERIFY(secrets.open(QIODevice::WriteOnly | QIODevice::Truncate));
        secrets.write(credentials);
        secrets.close();
        // The permissions come last, since a caller may pass some that would no longer let the
        // file be opened for writing.
        QVERIFY(secrets.setPermissions(permissions));
        // Loading replaces the settings in force, so a test can change the service or the
        // credentials while the main window is already open.
        vell::WebServiceSettings::Load(folder.toStdString());
    }
    void Online(const QByteArray& credentials = "[WebService]\ncredential=c-1\neditorCode=ed 1\n")
    {
        // Readable and writable by the owner only, as the settings loader demands before it uses
        // the credentials. The editor code contains a space so that its encoding in a request can
        // be checked.
        WriteSettings(QString::fromStdString(service_->baseUrl()), credentials,
                      QFile::ReadOwner | QFile::WriteOwner);
    }
    QWindow* Dialog(const QString& title)
    {
        // The first match is enough, since the tests in this file read a dialog's text and do not
        // count dialogs.
        for (QWindow* dialog : MainControllerHarness::Dialogs())
            if (dialog->property("title").toString() == title)
                return dialog;
        return nullptr;
    }
    QString DialogText(const QString& title)
    {
        QWindow* dialog = Dialog(title);
        // A missing dialog gives a text that names the title, so a failed comparison tells at once
        // that the dialog did not come up and which one was expected.
        return dialog ? dialog->property("text").toString() : QStringLiteral("<no dialog \"%1\">").arg(title);
    }
    // Goes through the edit controller like an edit made in the window, so it marks the show as
    // changed, which the tests for saving and discarding rely on.
    void Edit() { Main().GetEditController()->onVellMakeEvent(CL::Cut(9600, 11520)); }
    // The version of the log the player holds in memory, which is not necessarily that of the
    // newest file in the folder.
    std::string LogVersion() { return harness_->product.last->GetLogVersion(); }
    QObject* EditBar() { return harness_->Window()->findChild<QObject*>(vell::qt::musical_main::kEditBar); }
    bool SaveEnabled() { return EditBar()->property("saveControl").value<QObject*>()->property("enabled").toBool(); }

private slots:
    void initTestCase()
    {
        // Capturing starts before the first request and lasts to the end of the run, so that the
        // last check can search what the tests have printed.
        console_ = std::make_unique<ConsoleCapture>();
        service_ = std::make_unique<FakeService>(served_.path().toStdString());
    }

    // No text of the program printed a secret.
    void cleanupTestCase()
    {
        // The harness is reset before the output is read, so that anything printed while the
        // window closes is searched as well.
        harness_.reset();
        const std::string all = console_->Out() + console_->Err();
        QVERIFY(all.find("c-1") == std::string::npos);
        QVERIFY(all.find("ed 1") == std::string::npos);
        // The editor code as it stands in a request's query, with its space encoded. A printed URL
        // would contain this form and not the plain one.
        QVERIFY(all.find("ed%201") == std::string::npos);
        console_.reset();
    }

    void init()
    {
        service_->reset();
        harness_ = std::make_unique<MainControllerHarness>();
        harness_->product.showRehearsalNotice = false;
        harness_->product.productCode = static_cast<int32_t>(vell::LicenseType::Tessaly);
        // Renamed before the show opens, so that the player loads the log under a name with a
        // version in it. The web settings must be in place by then too.
        QVERIFY(QFile::rename(harness_->show.FilePath(DemoShowCopy::kChangeLog), ShowFile(kShowLog)));
        Online();
        harness_->Open();
        QCoreApplication::processEvents();
    }

    void cleanup()
    {
        harness_.reset();
        // Windows closed by the test are only marked for deletion. Sending the deletes here keeps
        // them from turning up among the dialogs of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void localSaveWritesTheNextMinor_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("written");
        // The next minor follows the highest version present: 0.3 beats 0.0, so 0.4 is written.
        QTest::newRow("0.0 and 0.3") << QStringList{"Show-0.0.logdata", "Show-0.3.logdata"} << "Show-0.4.logdata";
        // "1" has no dot and is not taken for a version. With nothing else in the folder the count
        // starts at 0.0, so 0.1 is written.
        QTest::newRow("no dot in the version") << QStringList{"Show-1.logdata"} << "Show-0.1.logdata";
        // The major number decides first, and numerically: 11.3 is above 1.3 although both end in
        // the same text.
        QTest::newRow("1.3 and 11.3") << QStringList{"Show-1.3.logdata", "Show-11.3.logdata"} << "Show-11.4.logdata";
        // 300 is beyond 255, the highest number a version can have, so that file is passed over
        // and 2.5 leads to 2.6.
        QTest::newRow("300.1 skipped") << QStringList{"Show-2.5.logdata", "Show-300.1.logdata"} << "Show-2.6.logdata";
    }

    void localSaveWritesTheNextMinor()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, written);
        for (const QString& name : files) {
            // Cuts the version out of the name: "Show-0.3.logdata" gives "0.3.logdata" after the
            // last dash and then "0.3". For "Show-1.logdata" the part after the dot is empty, and
            // toUInt makes it 0.
            const QString version = name.section('-', -1).section(".logdata", 0, 0);
            WriteLog(name, static_cast<uint16_t>(version.section('.', 0, 0).toUInt()),
                     static_cast<uint16_t>(version.section('.', 1, 1).toUInt()));
        }
        // Left in place, version 1.0 would be the highest in the first two rows, and the save
        // would write 1.1.
        QFile::remove(ShowFile(kShowLog));
        Edit();
        QSignalSpy completed(&Main(), &vell::qt::MusicalMainController::SaveCompleted);
        Main().onSaveButton();
        QVERIFY2(QFileInfo::exists(ShowFile(written)), qPrintable(written));
        QCOMPARE(completed.count(), 1);
        QCOMPARE(DialogText("Save Complete"),
                 QStringLiteral("These changes are only saved locally and are NOT distributed to your cast. We always "
                                "recommend sharing changes when possible."));
        QVERIFY(!Main().HasUnsavedChanges());
        // Saving also raises the version of the log in memory to that of the written file, so the
        // next save continues from it.
        QCOMPARE(QString::fromStdString(LogVersion()), written.section('-', -1).section(".logdata", 0, 0));
    }

    void localSaveRefusesToRaiseMinor255()
    {
        // 255 is the last minor, so there is no next one within major 2. The save must fail
        // instead of wrapping around to 2.0.
        Keep({{"Show-2.255.logdata", {2, 255}}});
        Edit();
        const std::vector<std::string> before = Names(harness_->show.Folder());
        QSignalSpy failed(&Main(), &vell::qt::MusicalMainController::SaveFailed);
        QSignalSpy completed(&Main(), &vell::qt::MusicalMainController::SaveCompleted);
        Main().onSaveButton();
        QCOMPARE(DialogText("Save Failed"),
                 QStringLiteral("Change log version 2.255 cannot be raised further. Share the edits to start a new "
                                "version."));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(completed.count(), 0);
        // The same names as before: neither a new log nor a temporary file was left. The log in
        // memory also keeps the version it was opened with.
        QCOMPARE(Names(harness_->show.Folder()), before);
        QCOMPARE(LogVersion(), std::string("1.0"));
    }

    void aFailedSaveOffersSaveAgain()
    {
        Keep({{"Show-8.9.logdata", {8, 9}}});
        // The next version after 8.9 is 8.10, since the minor is a whole number and not a decimal
        // fraction. A directory under that name makes the write fail.
        QVERIFY(QDir().mkdir(ShowFile("Show-8.10.logdata")));
        Edit();
        QSignalSpy failed(&Main(), &vell::qt::MusicalMainController::SaveFailed);
        // Sent through the edit bar and not straight to the controller, so that the bar's own
        // handling of the button takes part. After the failure the button must be enabled again
        // and the edit still count as unsaved.
        QMetaObject::invokeMethod(EditBar(), "saveButton");
        QCOMPARE(failed.count(), 1);
        QVERIFY(Dialog("Save Failed"));
        QVERIFY(!DialogText("Save Failed").isEmpty());
        QVERIFY(SaveEnabled());
        QVERIFY(Main().HasUnsavedChanges());
    }

    void shareSavesTheNextMajorAndUploadsIt()
    {
        // The versions are out of order on purpose. The highest major is 3, so the share becomes
        // 4.0; going by the last entry, 2.4, would give 3.0, which the server already has.
        service_->script("POST", "/getavailablelogs", {FakeReply{200, LogsBody({{1, 0}, {3, 0}, {2, 4}})}});
        Edit();
        Main().onSaveAndUploadButton();
        const QString written = ShowFile("Show-4.0.logdata");
        QVERIFY(QFileInfo::exists(written));
        QCOMPARE(DialogText("Share Complete"), QStringLiteral("Your edits are now available in Tessaly and Pellmora."));
        QVERIFY(!Main().HasUnsavedChanges());
        // The file must carry the time of the save. Five seconds leave room for a slow machine.
        QVERIFY(std::llabs(QFileInfo(written).lastModified().secsTo(QDateTime::currentDateTime())) <= 5);

        const auto listings = Requests(*service_, "/getavailablelogs");
        QCOMPARE(listings.size(), size_t(1));
        QVERIFY(listings[0].query.find("type=none") != std::string::npos);
        const auto uploads = Requests(*service_, "/sendchangelogbyversion");
        QCOMPARE(uploads.size(), size_t(1));
        QCOMPARE(uploads[0].method, std::string("POST"));
        // The parts are looked for one by one, so the order of the parameters is free except for
        // major and minor. A failure names the part that is missing.
        for (const char* part : {"version_major=4&version_minor=0", "type=tessaly", "director_code=ed%201", "hash=c-1"})
            QVERIFY2(uploads[0].query.find(part) != std::string::npos, part);
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The server must receive byte for byte what was stored locally, so that both sides hold
        // the same 4.0.
        QCOMPARE(uploads[0].body, file.readAll());
    }

    void shareWithoutVersionsOnTheServerStartsAt1()
    {
        service_->script("POST", "/getavailablelogs", {FakeReply{200, LogsBody({})}});
        Main().onSaveAndUploadButton();
        QVERIFY(QFileInfo::exists(ShowFile("Show-1.0.logdata")));
        // The opened log already has the name Show-1.0.logdata, so it is the uploaded version in
        // the query that shows where the count started.
        QCOMPARE(Requests(*service_, "/sendchangelogbyversion").size(), size_t(1));
        QVERIFY(Requests(*service_, "/sendchangelogbyversion")[0].query.find("version_major=1&version_minor=0") !=
                std::string::npos);
    }

    void shareRefusals_data()
    {
        QTest::addColumn<int>("listingStatus");
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<int>("uploadStatus");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("requests");
        // Without the server's list no next version can be chosen, so the share ends after one
        // request and before a file is written.
        QTest::newRow("listing 401") << 401 << QByteArray("{}") << 200 << "Server Error on Save"
                                     << "Failed to get current log on server. Check internet connectivity?" << false
                                     << 1;
        // The list is fine and 4.0 is written before the upload is tried. When the upload fails
        // the local file stays, hence "saved" is true with two requests.
        QTest::newRow("upload 500") << 200 << LogsBody({{3, 0}}) << 500 << "Save and Share Failed"
                                    << "The edits failed to upload. Upload returned an error." << true << 2;
        // 255 cannot be raised to 256. The refusal comes after the list was read and before
        // anything is written or sent.
        QTest::newRow("server at 255") << 200 << LogsBody({{255, 0}}) << 200 << "Save and Share Failed"
                                       << "The server already holds version 255, the last that can be shared."
                                       << false << 1;
    }

    void shareRefusals()
    {
        QFETCH(int, listingStatus);
        QFETCH(QByteArray, listing);
        QFETCH(int, uploadStatus);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, saved);
        QFETCH(int, requests);
        service_->script("POST", "/getavailablelogs", {FakeReply{listingStatus, listing}});
        // Scripted for each row, including those that must stop before the upload. The number of
        // requests tells whether it was reached.
        service_->script("POST", "/sendchangelogbyversion", {FakeReply{uploadStatus, QByteArray("{}")}});
        Edit();
        Main().onSaveAndUploadButton();
        QCOMPARE(DialogText(title), text);
        QCOMPARE(QFileInfo::exists(ShowFile("Show-4.0.logdata")), saved);
        QCOMPARE(int(service_->log().size()), requests);
        // A failed share changes no flag: the edits still wait to be saved and shared.
        QVERIFY(Main().HasUnsavedChanges());
        QVERIFY(SaveEnabled());
    }

    void shareNeedsAnEditorCodeAndAService()
    {
        // Credentials without an editor code: the share must be refused before it contacts the
        // server.
        Online("[WebService]\ncredential=c-1\n");
        Main().onSaveAndUploadButton();
        QCOMPARE(DialogText("Save and Share Failed"),
                 QStringLiteral("No editor code is configured. The edits were not shared."));
        // An empty base URL stands for no service at all, and it stops sharing and downloading
        // alike. The editor code is there again, so that its absence cannot be the reason for the
        // refusal.
        WriteSettings(QString(), "[WebService]\ncredential=c-1\neditorCode=ed 1\n", QFile::ReadOwner);
        Main().onSaveAndUploadButton();
        QCOMPARE(DialogText("Server Error on Save"),
                 QStringLiteral("No web service is configured. The edits were not shared."));
        Main().GetLatestLogClicked_();
        QCOMPARE(DialogText("Download Error"),
                 QStringLiteral("Log failed to download. No web service is configured."));
        QVERIFY(service_->log().empty());
        // Refusing to share must not leave a local save behind either: the opened log is still the
        // only one.
        QCOMPARE(Names(harness_->show.Folder()), std::vector<std::string>{kShowLog});
    }

    void aCredentialsFileOthersMayReadIsNotUsed()
    {
        ConsoleCapture console;
        // The read bits for group and others are enough to have the file rejected. The service is
        // still contacted afterwards, just without the credential.
        WriteSettings(QString::fromStdString(service_->baseUrl()), "[WebService]\ncredential=c-1\neditorCode=ed 1\n",
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        QVERIFY(console.Err().find("it must be readable by its owner only (chmod 600).") != std::string::npos);
        Main().ShowChangelogManager_();
        const auto listings = Requests(*service_, "/getavailablelogs");
        QCOMPARE(listings.size(), size_t(1));
        // The ampersand right after "hash=" shows that the value is empty; looking for "hash="
        // alone would also match a credential that was sent.
        QVERIFY(listings[0].query.find("hash=&") != std::string::npos);
    }

    void aSecondShareWhileTheFirstWaitsIsIgnored()
    {
        FakeReply slow{200, LogsBody({{1, 0}})};
        slow.delayMs = 1000;
        service_->script("POST", "/getavailablelogs", {slow});
        Edit();
        // The second share is put on a timer before the first starts, since the first call returns
        // only when it is done. It waits for the reply in an event loop, and at 200 ms of the 1000
        // ms delay the timer fires inside that wait. Were the second call not ignored, two lists
        // would be requested.
        QTimer::singleShot(200, &Main(), [this] { Main().onSaveAndUploadButton(); });
        Main().onSaveAndUploadButton();
        QCOMPARE(Requests(*service_, "/getavailablelogs").size(), size_t(1));
        QCOMPARE(Requests(*service_, "/sendchangelogbyversion").size(), size_t(1));
    }

    void getLatestStoresAndOpensTheNewest_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<bool>("newerLocal");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("opened");
        QTest::newRow("plain") << "Show-3.1.logdata" << false << "Show-3.1.logdata" << "3.1";
        // The directory part of the recommended name is dropped: the log lands in the show folder
        // as "evil-3.1.logdata", and nothing is written next to that folder.
        QTest::newRow("outside the folder") << "../evil-3.1.logdata" << false << "evil-3.1.logdata" << "3.1";
        // The download is stored in any case, but the newest log in the folder is opened, here the
        // local 5.0 and not the fetched 3.1.
        QTest::newRow("newer local") << "Show-3.1.logdata" << true << "Show-3.1.logdata" << "5.0";
    }

    void getLatestStoresAndOpensTheNewest()
    {
        QFETCH(QString, suggested);
        QFETCH(bool, newerLocal);
        QFETCH(QString, stored);
        QFETCH(QString, opened);
        WriteLog("remote.logdata", 3, 1, served_.path());
        if (newerLocal)
            WriteLog("Show-5.0.logdata", 5, 0);
        // Fetching takes three steps: the latest version number, then the link for that version,
        // then the file behind the link. The first two are scripted here, the third comes from
        // served_.
        service_->script("POST", "/getlatestlog",
                         {FakeReply{200, QByteArray("{\"major\":3,\"minor\":1,\"update_time\":1}")}});
        service_->script("POST", "/getchangeloglinkbyversion",
                         {FakeReply{200, LinkBody(service_->baseUrl(), "remote.logdata", suggested.toStdString())}});
        Main().GetLatestLogClicked_();
        QVERIFY(QFileInfo::exists(ShowFile(stored)));
        QVERIFY(!QFileInfo::exists(QFileInfo(harness_->show.Folder()).dir().filePath("evil-3.1.logdata")));
        // The message names the version that was fetched, even in the row where another one is
        // opened.
        QCOMPARE(DialogText("Download successful"), QStringLiteral("Log version 3.1 has been downloaded."));
        QCOMPARE(QString::fromStdString(LogVersion()), opened);
        QVERIFY(!Main().HasUnsavedChanges());
        QCOMPARE(harness_->Property(vell::qt::musical_main::kEditPanelControl)
                     .value<QObject*>()
                     ->property(vell::qt::edit_panel::kLogVersionText)
                     .toString(),
                 QStringLiteral("Log v") + opened);
    }

    void getLatestRefusals_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<bool>("validBody");
        QTest::addColumn<int>("latestStatus");
        QTest::addColumn<QString>("text");
        // The name begins with a dot, so it is refused although its extension is right.
        QTest::newRow("hidden") << ".hidden.logdata" << true << 200
                                << "Log failed to download. Refused to store change log \".hidden.logdata\": not a "
                                   "plain .logdata file name.";
        QTest::newRow("other type") << "x.txt" << true << 200
                                    << "Log failed to download. Refused to store change log \"x.txt\": not a plain "
                                       ".logdata file name.";
        // The refusal names the file the user knows, not a temporary one.
        QTest::newRow("not a change log") << "Show-3.1.logdata" << false << 200
                                          << "Log failed to download. Download of Show-3.1.logdata failed: Download "
                                             "failed with code 0: The server sent no readable change log: "
                                             "Show-3.1.logdata: ";
        // The "message" field of the error reply is appended to the dialog's text, which is how
        // the user learns what the server said.
        QTest::newRow("gone") << "Show-3.1.logdata" << true << 404
                              << "Log failed to download. Get Latest Log Version Failed. gone";
    }

    void getLatestRefusals()
    {
        QFETCH(QString, suggested);
        QFETCH(bool, validBody);
        QFETCH(int, latestStatus);
        QFETCH(QString, text);
        if (validBody) {
            WriteLog("remote.logdata", 3, 1, served_.path());
        } else {
            QFile file(QDir(served_.path()).filePath("remote.logdata"));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // JSON that breaks off in the middle, as after a cut transfer. It arrives with status
            // 200, so only reading the log can find the fault.
            file.write("{\"broken\": ");
        }
        service_->script("POST", "/getlatestlog",
                         {FakeReply{latestStatus, latestStatus == 200
                                                      ? QByteArray("{\"major\":3,\"minor\":1,\"update_time\":1}")
                                                      : QByteArray("{\"message\":\"gone\"}")}});
        service_->script("POST", "/getchangeloglinkbyversion",
                         {FakeReply{200, LinkBody(service_->baseUrl(), "remote.logdata", suggested.toStdString())}});
        Main().GetLatestLogClicked_();
        // Only the beginning is compared, because the row with the broken log goes on with the
        // parser's own message.
        QVERIFY2(DialogText("Download Error").startsWith(text), qPrintable(DialogText("Download Error")));
        // Nothing of the refused download may remain, under its final name or a temporary one, and
        // the opened log stays as it was.
        QCOMPARE(Names(harness_->show.Folder()), std::vector<std::string>{kShowLog});
        QCOMPARE(LogVersion(), std::string("1.0"));
    }

    void unsavedEditsAreNeverThrownAway()
    {
        Edit();
        Main().GetLatestLogClicked_();
        QCOMPARE(DialogText("Unsaved Changes"),
                 QStringLiteral("You have unsaved changes. Save or share them before loading another version of the "
                                "event log."));
        // The refusal comes before the first request, so no download is started only to be
        // discarded.
        QVERIFY(service_->log().empty());

        // A second log gives the manager a row 1 to select. The refused selection keeps the
        // manager open, whereas opening a log closes it.
        WriteLog("Show-1.4.logdata", 1, 4);
        Main().ShowChangelogManager_();
        QVERIFY(Main().GetChangelogManager());
        Main().ChangelogLocalSelected_(1);
        QCOMPARE(LogVersion(), std::string("1.0"));
        QVERIFY(Main().GetChangelogManager());
        QVERIFY(Main().HasUnsavedChanges());
    }

    // "Old-11.4" comes first in the folder and its name ends with the row's version text too.
    void aLocalRowOpensItsOwnFile()
    {
        Keep({{"Show-1.4.logdata", {1, 4}}, {"Old-11.4.logdata", {11, 4}}, {"Show-9.1.logdata", {9, 1}}});
        QFile::remove(ShowFile(kShowLog));
        // The opened log marks song 1 attacca; the song list follows.
        CL::ChangeLog log(ShowFile("Show-1.4.logdata").toStdString());
        // A mark that Show-1.0 lacks: afterwards it proves that the contents of the chosen file
        // were loaded, and not just its version number.
        log.GetSongLog("1").SetAttacca(1);
        log.Save(ShowFile("Show-1.4.logdata").toStdString());
        Main().ShowChangelogManager_();
        auto* manager = Main().GetChangelogManager();
        QVERIFY(manager);
        // The row is looked up by its whole version text, so the test does not depend on the order
        // of the list, and "11.4" cannot be taken for "1.4".
        int row = -1;
        for (int at = 0; at < manager->LocalModel().rowCount(); ++at)
            if (manager->LocalModel().VersionText(at) == QStringLiteral("1.4"))
                row = at;
        QVERIFY(row >= 0);
        QSignalSpy attacca(&Main(), &vell::qt::MusicalMainController::SignalAttaccaUpdate);
        Main().ChangelogLocalSelected_(row);
        QCOMPARE(LogVersion(), std::string("1.4"));
        QCOMPARE(QFileInfo(QString::fromStdString(harness_->product.last->GetChangelogFilename())).fileName(),
                 QStringLiteral("Show-1.4.logdata"));
        QVERIFY(!Main().GetChangelogManager());
        QCOMPARE(attacca.count(), 1);
        QCOMPARE(harness_->product.last->GetAttacca("1"), uint8_t(1));
    }

    void aServerRowIsFetchedOpenedAndPruned()
    {
        WriteLog("Old Name-3.0.logdata", 3, 0);
        const QDateTime old = QDateTime::currentDateTime().addDays(-1);
        {
            // Dated back a day, so that this 3.0 is clearly older than the one about to be
            // fetched. setFileTime needs the file to be open.
            QFile file(ShowFile("Old Name-3.0.logdata"));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        // Two files that pruning must leave alone: one of another version with its extension in
        // capitals, and one without a version in its name.
        WriteLog("Show-2.0.LOGDATA", 2, 0);
        WriteLog("Show.logdata", 1, 0);
        WriteLog("remote.logdata", 3, 0, served_.path());
        service_->script("POST", "/getavailablelogs", {FakeReply{200, LogsBody({{3, 0}, {2, 4}})}});
        QByteArray link = LinkBody(service_->baseUrl(), "remote.logdata", "Show-3.0.logdata");
        // LinkBody always answers 3.1. The minor is changed so that the reply agrees with the 3.0
        // that is asked for.
        link.replace("\"minor\":1", "\"minor\":0");
        service_->script("POST", "/getchangeloglinkbyversion", {FakeReply{200, link}});
        Main().ShowChangelogManager_();
        auto* manager = Main().GetChangelogManager();
        QVERIFY(manager);
        // The server sent 3.0 before 2.4, and the model shows them in ascending order. That makes
        // 3.0 row 1, the one selected below.
        QCOMPARE(manager->ServerModel().VersionText(0), QStringLiteral("2.4"));
        QCOMPARE(manager->ServerModel().VersionText(1), QStringLiteral("3.0"));
        QSignalSpy attacca(&Main(), &vell::qt::MusicalMainController::SignalAttaccaUpdate);
        Main().ChangelogServerSelected_(1);
        QCOMPARE(LogVersion(), std::string("3.0"));
        // The fetched file takes the place of the older one with the same version, even though
        // their names differ before the dash.
        QVERIFY(!QFileInfo::exists(ShowFile("Old Name-3.0.logdata")));
        QVERIFY(QFileInfo::exists(ShowFile("Show-3.0.logdata")));
        QVERIFY(QFileInfo::exists(ShowFile("Show-2.0.LOGDATA")));
        QVERIFY(QFileInfo::exists(ShowFile("Show.logdata")));
        QVERIFY(!Main().GetChangelogManager());
        QCOMPARE(attacca.count(), 1);
    }

    void closingTheManagerDuringADownloadOpensNothing()
    {
        WriteLog("remote.logdata", 3, 0, served_.path());
        service_->script("POST", "/getavailablelogs", {FakeReply{200, LogsBody({{3, 0}})}});
        FakeReply slow{200, LinkBody(service_->baseUrl(), "remote.logdata", "Show-3.0.logdata")};
        slow.delayMs = 500;
        service_->script("POST", "/getchangeloglinkbyversion", {slow});
        Main().ShowChangelogManager_();
        // A QPointer turns null when the window is deleted, so the timer can check it, and the end
        // of the test can tell that the window is really gone.
        QPointer<QObject> window = Main().GetChangelogManager()->GetQmlObject();
        // Closes the window the way a user would, 100 ms into the 500 ms wait for the link. It is
        // set up first because the selection below returns only after that wait.
        QTimer::singleShot(100, &Main(), [window] {
            if (auto* quickWindow = qobject_cast<QQuickWindow*>(window.data()))
                quickWindow->close();
        });
        Main().ChangelogServerSelected_(0);
        QVERIFY(!Main().GetChangelogManager());
        QCOMPARE(LogVersion(), std::string("1.0"));
        // Carrying out one deletion can queue events and further deletions, hence a second round
        // after the events have been processed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
    }

    void aServiceRefusalLeavesTheServerListEmpty()
    {
        // A refused list is reported on the console, and the manager opens all the same: its
        // server side is empty, its local side still shows the one log of the show.
        service_->script("POST", "/getavailablelogs", {FakeReply{401, QByteArray("{}")}});
        ConsoleCapture console;
        Main().ShowChangelogManager_();
        QVERIFY(console.Out().find("Networking Issue: API_UNAUTHORIZED\n") != std::string::npos);
        QCOMPARE(Main().GetChangelogManager()->ServerModel().rowCount(), 0);
        QCOMPARE(Main().GetChangelogManager()->LocalModel().rowCount(), 1);
    }
};

QTEST_MAIN(MainWindowVersionsTest)
#include "MainWindowVersionsTest.moc"
