// The event log manager over a folder of change logs written with the core library and
// the fake web service: its lists, its fetch of one server version and its pruning.
#include "controllers/versions/ChangelogListModel.h"
#include "controllers/versions/ChangelogManagerController.h"
#include "controllers/versions/ChangelogManagerWindowQml.h"

#include "ConsoleCapture.h"
#include "FakeService.h"
#include "QmlNames.h"
#include "SanitizerAllowance.h"

#include "vell_core/ChangeLog.h"
#include "vell_networking/ServiceSettings.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using vell::networking::testing::ConsoleCapture;
using vell::networking::testing::FakeReply;
using vell::networking::testing::FakeService;
namespace window = vell::qt::changelog_manager_window;
namespace fs = std::filesystem;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// Secrets that must never be printed.
const vell::qt::WebServiceCredentials kCredentials{"c-1", "ed 1"};

void WriteLog(const fs::path& path, uint16_t major, uint16_t minor)
{
    CL::ChangeLog log;
    log.SetShowName("Show");
    log.SetVersion(cmn::VELLVersion(major, minor));
    log.Save(path.string());
}

void SetTime(const fs::path& path, time_t seconds)
{
    const struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    QVERIFY(::utimes(path.c_str(), times) == 0);
}

// The most the system lets a TCP connection buffer at its sending and its receiving end
// together ("tcp_wmem" and "tcp_rmem", the third figure of each).
qint64 SystemSocketBufferBytes()
{
    qint64 bytes = 0;
    for (const char* name : {"/proc/sys/net/ipv4/tcp_wmem", "/proc/sys/net/ipv4/tcp_rmem"}) {
        QFile file(QString::fromLatin1(name));
        if (!file.open(QIODevice::ReadOnly))
            return 64 * kMiB;
        bytes += file.readAll().simplified().split(' ').value(2).toLongLong();
    }
    return bytes;
}

QByteArray LogsBody(const std::vector<std::pair<int, int>>& versions)
{
    QByteArray entries;
    for (const auto& [major, minor] : versions) {
        if (!entries.isEmpty())
            entries += ",";
        entries += QStringLiteral("{\"major\":%1,\"minor\":%2,\"update_time\":1735830240}")
                       .arg(major)
                       .arg(minor)
                       .toUtf8();
    }
    return "{\"result\":{\"available_logs\":[" + entries + "]}}";
}

QByteArray LinkBody(const std::string& base, const std::string& file, const std::string& name)
{
    return QByteArray::fromStdString("{\"result\":{\"major\":3,\"minor\":0,\"update_time\":1,\"download_link\":\"" +
                                     base + "/files/" + file + "\",\"recommendedFilename\":\"" + name + "\"}}");
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

QStringList Versions(const vell::qt::ChangelogListModel& model)
{
    QStringList versions;
    for (int row = 0; row < model.rowCount(); ++row)
        versions << model.VersionText(row);
    return versions;
}

} // namespace

class ChangelogManagerTest : public QObject {
    Q_OBJECT

    QQmlApplicationEngine engine_;
    std::unique_ptr<FakeService> service_;
    std::unique_ptr<QTemporaryDir> root_;
    fs::path show_;
    fs::path served_;

    std::unique_ptr<vell::qt::ChangelogManagerController> Manager()
    {
        return std::make_unique<vell::qt::ChangelogManagerController>(&engine_, show_, nullptr, kCredentials,
                                                                       vell::LicenseType::Tessaly);
    }

private slots:
    void initTestCase()
    {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    void init()
    {
        root_ = std::make_unique<QTemporaryDir>();
        show_ = fs::path(root_->path().toStdString()) / "My Show";
        served_ = fs::path(root_->path().toStdString()) / "served";
        fs::create_directories(show_);
        fs::create_directories(served_);
        service_ = std::make_unique<FakeService>(served_.string());
        vell::networking::ServiceSettings settings;
        settings.baseUrl = service_->baseUrl();
        settings.requestTimeout = std::chrono::milliseconds(5000);
        vell::networking::SetServiceSettings(settings);
    }

    void cleanup()
    {
        service_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void everyNameExists()
    {
        auto manager = Manager();
        QObject* object = manager->GetQmlObject();
        QVERIFY(object);
        QCOMPARE(MissingQmlNames(*object, window::kProperties, window::kSignals, window::kObjectNames), QString());
        QCOMPARE(object->property("title").toString(), QStringLiteral("Event Log Manager"));
        QCOMPARE(object->property("width").toInt(), 650);
        QCOMPARE(object->property("minimumHeight").toInt(), 300);
        QVERIFY(!object->property("visible").toBool());
    }

    void localListIsReadableVersionFilesInVersionOrder()
    {
        for (const auto& [name, major, minor] : std::vector<std::tuple<std::string, int, int>>{
                 {"Show-9.1.logdata", 9, 1},
                 {"Show-10.0.logdata", 10, 0},
                 {"Show-1.4.logdata", 1, 4},
                 {"Show-11.4.logdata", 11, 4},
                 {"My-Show-2.0.logdata", 2, 0},
                 {"Show-2.0.LOGDATA", 2, 0}})
            WriteLog(show_ / name, static_cast<uint16_t>(major), static_cast<uint16_t>(minor));
        QFile corrupt(QString::fromStdString((show_ / "Show-7.0.logdata").string()));
        QVERIFY(corrupt.open(QIODevice::WriteOnly));
        corrupt.write("not a change log");
        corrupt.close();
        fs::create_directory(show_ / "Folder-3.0.logdata");
        SetTime(show_ / "Show-1.4.logdata", 1735830240); // 2025-01-02 15:04 UTC

        auto manager = Manager();
        ConsoleCapture console;
        manager->ScanLocalLogs();
        const auto& model = manager->LocalModel();
        QCOMPARE(Versions(model), (QStringList{"1.4", "2.0", "9.1", "10.0", "11.4"}));
        QCOMPARE(model.ModifiedText(0), QStringLiteral("Jan 02 2025 03:04 PM"));
        QCOMPARE(model.data(model.index(0), vell::qt::ChangelogListModel::ModifiedRole).toString(),
                 QStringLiteral("Jan 02 2025 03:04 PM"));
        QCOMPARE(model.roleNames().value(257), QByteArray("version"));
        QCOMPARE(model.roleNames().value(258), QByteArray("modified"));
        QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
        QCOMPARE(model.Log(0).GetPath(), (show_ / "Show-1.4.logdata").string());
        const std::string err = console.Err();
        QVERIFY2(err.find("Skipping Show-7.0.logdata: Show-7.0.logdata: ") != std::string::npos, err.c_str());
        QCOMPARE(err.find("Skipping "), err.rfind("Skipping "));

        // A second scan lists each file once.
        manager->RefreshLocalLogs();
        QCOMPARE(model.rowCount(), 5);
    }

    void serverListFollowsTheServiceAndReportsRefusals()
    {
        auto manager = Manager();
        service_->script("POST", "/getavailablelogs", {FakeReply{200, LogsBody({{3, 0}, {2, 4}})}});
        manager->FetchServerLogs();
        QCOMPARE(Versions(manager->ServerModel()), (QStringList{"2.4", "3.0"}));

        const struct {
            int status;
            const char* line;
        } rows[] = {
            {401, "Networking Issue: API_UNAUTHORIZED\n"},
            {400, "Networking Issue: API_BAD_REQUEST\n"},
            {500, "Networking Issue: "},
        };
        for (const auto& row : rows) {
            service_->script("POST", "/getavailablelogs", {FakeReply{row.status, QByteArray("{}")}});
            ConsoleCapture console;
            manager->FetchServerLogs();
            const std::string out = console.Out();
            const size_t at = out.find("Networking Issue: ");
            QVERIFY2(at != std::string::npos, out.c_str());
            QCOMPARE(out.substr(at), std::string(row.line));
            QCOMPARE(manager->ServerModel().rowCount(), 0);
        }
    }

    void withoutAServiceNothingIsSent()
    {
        vell::networking::SetServiceSettings({});
        auto manager = Manager();
        ConsoleCapture console;
        manager->FetchServerLogs();
        QCOMPARE(manager->ServerModel().rowCount(), 0);
        QCOMPARE(console.Out(), std::string());
        QVERIFY(service_->log().empty());
    }

    void downloadStoresOnlyAPlainChangeLogName_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<bool>("validBody");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "Show-3.0.logdata" << true << "Show-3.0.logdata" << "";
        QTest::newRow("parent folder") << "../evil.logdata" << true << "evil.logdata" << "";
        QTest::newRow("absolute") << "/tmp/evil.logdata" << true << "evil.logdata" << "";
        QTest::newRow("hidden") << ".hidden.logdata" << true << ""
                                << "Refused to store change log \".hidden.logdata\": not a plain .logdata file name.\n";
        QTest::newRow("other type") << "x.txt" << true << ""
                                    << "Refused to store change log \"x.txt\": not a plain .logdata file name.\n";
        QTest::newRow("folder only") << "a/" << true << ""
                                     << "Refused to store change log \"a/\": not a plain .logdata file name.\n";
        // The refusal names the file the user knows, not a temporary one.
        QTest::newRow("not a change log") << "Show-3.0.logdata" << false << ""
                                          << "Download of Show-3.0.logdata failed: Download failed with code 0: The "
                                             "server sent no readable change log: Show-3.0.logdata: ";
    }

    void downloadStoresOnlyAPlainChangeLogName()
    {
        QFETCH(QString, suggested);
        QFETCH(bool, validBody);
        QFETCH(QString, stored);
        QFETCH(QString, line);
        if (validBody) {
            WriteLog(served_ / "remote.logdata", 3, 0);
        } else {
            QFile file(QString::fromStdString((served_ / "remote.logdata").string()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\"broken\": ");
        }
        WriteLog(show_ / "Show-3.0.logdata.keep", 2, 0);
        service_->script("POST", "/getchangeloglinkbyversion",
                         {FakeReply{200, LinkBody(service_->baseUrl(), "remote.logdata", suggested.toStdString())}});

        auto manager = Manager();
        ConsoleCapture console;
        const std::string result = manager->DownloadServerLog("3.0");
        QCOMPARE(QString::fromStdString(result), stored);
        QVERIFY2(console.Err().rfind(line.toStdString(), 0) == 0, console.Err().c_str());
        std::vector<std::string> expected{"Show-3.0.logdata.keep"};
        if (!stored.isEmpty())
            expected.push_back(stored.toStdString());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(Names(show_), expected);
        QCOMPARE(Names(fs::path(root_->path().toStdString())), (std::vector<std::string>{"My Show", "served"}));
        const auto log = service_->log();
        QCOMPARE(log.front().path, std::string("/getchangeloglinkbyversion"));
        QVERIFY(log.front().query.find("major_version=3&minor_version=0") != std::string::npos);
    }

    // A change log served without end stops at its cap and leaves the old one as it was;
    // a link with a user name and password works and is printed without them.
    void hostileLinksNeitherFloodNorLeak()
    {
        WriteLog(show_ / "Show-3.0.logdata", 2, 0);
        QFile oldFile(QString::fromStdString((show_ / "Show-3.0.logdata").string()));
        QVERIFY(oldFile.open(QIODevice::ReadOnly));
        const QByteArray old = oldFile.readAll();
        oldFile.close();
        FakeReply endless{200, QByteArray("{"), "application/json", 0, "endless"};
        endless.pieceBytes = 64 * 1024;
        service_->script("POST", "/getchangeloglinkbyversion",
                         {FakeReply{200, LinkBody(service_->baseUrl(), "remote.logdata", "Show-3.0.logdata")}});
        service_->script("GET", "/files/remote.logdata", {endless});
        auto manager = Manager();
        {
            ConsoleCapture console;
            QCOMPARE(manager->DownloadServerLog("3.0"), std::string());
            QCOMPARE(console.Err(), std::string("Download of Show-3.0.logdata failed: Download failed with code 0: The "
                                                "server sent more than the 16 MiB a file may have\n"));
        }
        QVERIFY(oldFile.open(QIODevice::ReadOnly));
        QCOMPARE(oldFile.readAll(), old);
        oldFile.close();
        QCOMPARE(Names(show_), std::vector<std::string>{"Show-3.0.logdata"});
        // Stopped at the cap, the transfer has taken what the cap allows, and the service
        // has sent no more than the buffers on the way hold besides: the reader's and the
        // socket's (well under a megabyte) and the system's at both ends. A transfer that
        // reads on past the cap has it send more, however fast it goes.
        vell::networking::testing::LoggedRequest fetch;
        QTRY_VERIFY_WITH_TIMEOUT((fetch = service_->log().back()).end > 0.0, 10000 * sanitizer_allowance::kWaitFactor);
        QCOMPARE(fetch.path, std::string("/files/remote.logdata"));
        const qint64 most = 16 * kMiB + kMiB + SystemSocketBufferBytes();
        QVERIFY2(fetch.sent > 16 * kMiB && fetch.sent <= most,
                 qPrintable(QString("sent %1 bytes, at most %2").arg(fetch.sent).arg(most)));

        service_->reset();
        WriteLog(served_ / "remote.logdata", 3, 1);
        const std::string withUser = "http://user:password@127.0.0.1:" + std::to_string(service_->port());
        service_->script("POST", "/getchangeloglinkbyversion",
                         {FakeReply{200, LinkBody(withUser, "remote.logdata", "Show-3.1.logdata")}});
        ConsoleCapture console;
        QCOMPARE(manager->DownloadServerLog("3.1"), std::string("Show-3.1.logdata"));
        const std::string link = "\nhttp://127.0.0.1:" + std::to_string(service_->port()) + "/files/remote.logdata\n";
        QVERIFY2(console.Out().find(link) != std::string::npos, console.Out().c_str());
        QVERIFY(console.Out().find("password") == std::string::npos);
        QCOMPARE(console.Err(), std::string());
    }

    void downloadRefusesWhatTheServerCannotHold()
    {
        auto manager = Manager();
        ConsoleCapture console;
        QCOMPARE(manager->DownloadServerLog("256.0"), std::string());
        QCOMPARE(console.Err(), std::string("Version 256.0 cannot be requested from the server.\n"));
        QVERIFY(service_->log().empty());

        service_->script("POST", "/getchangeloglinkbyversion", {FakeReply{404, QByteArray("{}")}});
        QCOMPARE(manager->DownloadServerLog("1.0"), std::string());
        QVERIFY(console.Out().find("Link was not successfully received.\n") != std::string::npos);
    }

    void pruningKeepsTheNewestOfEachVersion()
    {
        const struct {
            const char* name;
            time_t time;
        } files[] = {
            {"A-3.0.logdata", 1000},        // older than B-3.0: removed
            {"B-3.0.logdata", 2000},
            {"A-4.0.logdata", 1000},        // equal times: the first in byte order stays
            {"B-4.0.logdata", 1000},
            {"Old-5.0.logdata", 1000},      // the open file survives a newer file
            {"Zed-5.0.logdata", 3000},
            {"Show-3.0.LOGDATA", 5000},     // no change log by its extension
            {"My-Show.logdata", 1000},      // keys "Show": no version, both stay
            {"Your-Show.logdata", 2000},
            {"Show.logdata", 1000},
        };
        for (const auto& file : files) {
            WriteLog(show_ / file.name, 1, 0);
            SetTime(show_ / file.name, file.time);
        }
        auto manager = Manager();
        manager->PruneLocalLogs("Old-5.0.logdata");
        QCOMPARE(Names(show_), (std::vector<std::string>{"A-4.0.logdata", "B-3.0.logdata", "My-Show.logdata",
                                                         "Old-5.0.logdata", "Show-3.0.LOGDATA", "Show.logdata",
                                                         "Your-Show.logdata"}));
    }

    void loadSelectedFollowsTheChosenList()
    {
        WriteLog(show_ / "Show-1.0.logdata", 1, 0);
        WriteLog(show_ / "Show-1.1.logdata", 1, 1);
        service_->script("POST", "/getavailablelogs", {FakeReply{200, LogsBody({{3, 0}})}});
        auto manager = Manager();
        QSignalSpy local(manager.get(), &vell::qt::ChangelogManagerController::ChangelogLocalSelected);
        QSignalSpy server(manager.get(), &vell::qt::ChangelogManagerController::ChangelogServerSelected);
        manager->Show();
        auto* window = qobject_cast<QQuickWindow*>(manager->GetQmlObject());
        QVERIFY(window && window->isVisible());
        QObject* localList = window->findChild<QObject*>(window::kLocalList);
        QObject* serverList = window->findChild<QObject*>(window::kServerList);
        QObject* button = window->findChild<QObject*>(window::kLoadSelectedButton);
        QCOMPARE(localList->property("index").toInt(), -1);
        QVERIFY(!button->property("enabled").toBool());

        QMetaObject::invokeMethod(localList, "listHasFocus", Q_ARG(bool, true));
        localList->setProperty("index", 1);
        QVERIFY(button->property("enabled").toBool());
        serverList->setProperty("index", 0);
        QMetaObject::invokeMethod(serverList, "listHasFocus", Q_ARG(bool, false));
        QCOMPARE(localList->property("index").toInt(), -1);
        QVERIFY(button->property("enabled").toBool());

        ConsoleCapture console;
        QMetaObject::invokeMethod(button, "clicked");
        QCOMPARE(server.count(), 1);
        QCOMPARE(server.at(0).at(0).toInt(), 0);
        QCOMPARE(local.count(), 0);
        QVERIFY(console.Out().find("LoadSelectedServer_(), index = 0\n") != std::string::npos);
    }

    void destroyingTheManagerClosesTheWindowWithoutClosingSignal()
    {
        auto manager = Manager();
        manager->Show();
        QSignalSpy closing(manager.get(), &vell::qt::ChangelogManagerController::Closing);
        QPointer<QObject> window = manager->GetQmlObject();
        manager.reset();
        QCOMPARE(closing.count(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
    }

    void closingTheWindowIsReported()
    {
        auto manager = Manager();
        manager->Show();
        QSignalSpy closing(manager.get(), &vell::qt::ChangelogManagerController::Closing);
        qobject_cast<QQuickWindow*>(manager->GetQmlObject())->close();
        QCOMPARE(closing.count(), 1);
    }
};

QTEST_MAIN(ChangelogManagerTest)
#include "ChangelogManagerTest.moc"
