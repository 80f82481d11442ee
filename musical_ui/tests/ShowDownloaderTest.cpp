// The show download window and its controller: the window's names and progress label,
// the progress throttle over an injected clock, Cancel, and downloads against the fake
// web service (statuses, errors, destruction while the download fails).
#include "controllers/main/ShowDownloaderController.h"
#include "controllers/main/ShowDownloaderQml.h"

#include "FakeService.h"
#include "QmlNames.h"

#include "vell_core/LicenseType.h"
#include "vell_networking/DownloadPlan.h"
#include "vell_networking/ServiceSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// Both QML modules are linked in statically, and these macros reference their plugin classes so
// that the linker keeps them and Qt registers them at startup. Without that the engine could not
// load the window's types.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace window = vell::qt::show_downloader_window;
using vell::networking::testing::FakeReply;
using vell::networking::testing::FakeService;
using vell::qt::ShowDownloaderController;
using namespace std::chrono_literals;

namespace {

constexpr int32_t kTessaly = static_cast<int32_t>(vell::LicenseType::Tessaly);

// A steady clock that moves only when told; readable from any thread.
struct ManualClock {
    // Atomic because twoFilesInParallelAddUpToTheirSizes advances it from two threads while the
    // controller reads it.
    std::atomic<int64_t> nowMs{0};
    // The returned function captures this, so the clock has to outlive the controller that holds
    // it. The tests declare the clock first and the controller second, which destroys them in the
    // right order.
    ShowDownloaderController::Clock Function()
    {
        return [this] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(nowMs.load())); };
    }
};

} // namespace

// The engine and both temporary folders are shared by all tests, while the fake service is built
// anew in init(), so scripted replies and logged requests do not carry over from one test to the
// next.
class ShowDownloaderTest : public QObject {
    Q_OBJECT

    QQmlApplicationEngine engine_;
    // Becomes XDG_DATA_HOME in initTestCase(), so finished downloads land below it.
    QTemporaryDir dataHome_;
    // The folder the fake service answers from; ServedPlan() puts its files here.
    QTemporaryDir served_;
    std::unique_ptr<FakeService> service_;

    // Tests of the throttle pass a ManualClock so that the number of reports is exact; tests that
    // run a real download pass the steady clock.
    std::unique_ptr<ShowDownloaderController> Controller(ShowDownloaderController::Clock clock)
    {
        return std::make_unique<ShowDownloaderController>(&engine_, nullptr, kTessaly, std::move(clock));
    }

    // Searches the window's whole object tree by objectName and gives null when nothing matches.
    // The callers use the result unchecked and rely on the names that everyNameExists verifies.
    static QQuickItem* Item(ShowDownloaderController& controller, const char* name)
    {
        return controller.GetQmlObject()->findChild<QQuickItem*>(QLatin1String(name));
    }

    // One song file of size bytes, served as "<name>.bin".
    std::unique_ptr<DownloadPlan> ServedPlan(const QString& name, int size)
    {
        // The served file ends in .bin and the local one in .mid, so a file found under the local
        // name shows that the plan's localPath was used and not the name in the link.
        QFile file(QDir(served_.path()).filePath(name + ".bin"));
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write(QByteArray(size, 'x'));
        file.close();
        auto plan = std::make_unique<DownloadPlan>();
        DownloadPlanEntry entry;
        entry.fileType = "SONG";
        entry.localPath = "data/" + name.toStdString() + ".mid";
        entry.cloudId = "c-" + name.toStdString();
        entry.size = size;
        // The link holds the address of the current service, so a plan must be made after init()
        // and used within the same test.
        entry.link = service_->baseUrl() + "/files/" + name.toStdString() + ".bin";
        plan->entries.push_back(entry);
        return plan;
    }

    // DownloadFinished comes from the job thread: counted on this one.
    void CountQueued(ShowDownloaderController& controller, int& count)
    {
        // With this as context and a queued connection, the count rises only while this thread's
        // event loop runs. Tests therefore wait with the QTRY macros or qWait() before they
        // compare it.
        connect(&controller, &ShowDownloaderController::DownloadFinished, this, [&count] { ++count; },
                Qt::QueuedConnection);
    }

private slots:
    void initTestCase()
    {
        // Requests must reach the local fake service directly, whatever proxy the machine has set
        // up.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QVERIFY(dataHome_.isValid() && served_.isValid());
        // Set before the first controller exists, so that downloads go to the temporary folder and
        // not to the user's own data.
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
    }

    void init()
    {
        // The service comes first because its base address goes into the process-wide settings,
        // which are replaced for each test.
        service_ = std::make_unique<FakeService>(served_.path().toStdString());
        vell::networking::ServiceSettings settings;
        settings.baseUrl = service_->baseUrl();
        settings.requestTimeout = 5000ms;
        vell::networking::SetServiceSettings(settings);
    }

    void cleanup()
    {
        service_.reset();
        // Objects passed to deleteLater() wait for an event loop. Delivering those events here
        // keeps one test's window from living on into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void everyNameExists()
    {
        ManualClock clock;
        auto controller = Controller(clock.Function());
        QObject* object = controller->GetQmlObject();
        QVERIFY(object);
        // MissingQmlNames gives an empty string when all properties, signals and object names are
        // there, so a failure prints the names that are missing.
        QCOMPARE(MissingQmlNames(*object, window::kProperties, window::kSignals, window::kObjectNames), QString());
        QCOMPARE(object->property("title").toString(), QStringLiteral("Downloading Show"));
        QCOMPARE(object->property("width").toInt(), 480);
        QTRY_VERIFY(object->property("visible").toBool());
        QCOMPARE(Item(*controller, window::kStatusText)->property("text").toString(),
                 QStringLiteral("Status: Starting up..."));
    }

    // The units are binary and the label shows whole numbers: 2500000 / 1048576 is 2.38 and reads
    // 2 MB, 500000 / 1024 is 488.3 and reads 488 kB.
    void progressLabel_data()
    {
        QTest::addColumn<double>("received");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("label");
        QTest::newRow("MB") << 0.0 << 2500000.0 << "0/2 MB";
        QTest::newRow("kB") << 0.0 << 500000.0 << "0/488 kB";
        // 1000 / 1024 is 0.98, which has to read 1 and not be cut down to 0.
        QTest::newRow("under a kB") << 0.0 << 1000.0 << "0/1 kB";
        // Both values exceed what a signed 32-bit integer holds (2147483647), so this row fails if
        // the byte counts pass through an int on the way to the label.
        QTest::newRow("above 2 GiB") << 3221225472.0 << 6442450944.0 << "3072/6144 MB";
    }

    void progressLabel()
    {
        QFETCH(double, received);
        QFETCH(double, total);
        QFETCH(QString, label);
        ManualClock clock;
        auto controller = Controller(clock.Function());
        // Invoked on the window itself, so neither the controller's throttle nor its sums take
        // part; just the QML formatting is tested.
        QVERIFY(QMetaObject::invokeMethod(controller->GetQmlObject(), "totalProgressChanged", Q_ARG(double, received),
                                          Q_ARG(double, total)));
        QCOMPARE(Item(*controller, window::kProgressLabel)->property("text").toString(), label);
        // The bar takes a fraction from 0 to 1: the last row gives 3221225472 / 6442450944 = 0.5.
        QCOMPARE(Item(*controller, window::kProgressBar)->property("value").toDouble(), received / total);
    }

    void reportsReachTheWindowAtMostEvery100ms()
    {
        ManualClock clock;
        auto controller = Controller(clock.Function());
        controller->SetTotalBytes(1000000);
        QSignalSpy totals(controller.get(), &ShowDownloaderController::totalProgressChanged);
        std::vector<int64_t> passedAt;
        // The reports are made on this thread, so the connection is direct and the clock still
        // shows the time of the report that passed.
        connect(controller.get(), &ShowDownloaderController::totalProgressChanged, this,
                [&] { passedAt.push_back(clock.nowMs.load()); });
        // Reports come at 30, 60, ... 1200 ms. After one passes, those 30, 60 and 90 ms later are
        // held back and the one at 120 ms passes, which makes about 1200 / 120 = 10 in all. The
        // file stops at 40000 of 100000 bytes, so completion does not let extra reports through.
        for (int report = 1; report <= 40; ++report) {
            clock.nowMs += 30;
            controller->ReportFileProgress("a", static_cast<uint64_t>(report) * 1000, 100000);
        }
        QVERIFY(passedAt.size() >= 10 && passedAt.size() <= 12);
        for (size_t i = 1; i < passedAt.size(); ++i)
            QVERIFY2(passedAt[i] - passedAt[i - 1] >= 100, qPrintable(QString::number(passedAt[i])));
        // The report that completes a file passes at once, and so do those of other files.
        clock.nowMs += 1;
        // Just 1 ms after the last report, so this one gets through because the file is complete.
        // The total is the sum of the latest count of each file: 100000 for a and 900000 for b
        // give 1000000.
        controller->ReportFileProgress("a", 100000, 100000);
        clock.nowMs += 1;
        controller->ReportFileProgress("b", 900000, 900000);
        QCOMPARE(totals.last().at(0).toDouble(), 1000000.0);
        QCOMPARE(totals.last().at(1).toDouble(), 1000000.0);
        // A file without size says nothing.
        QSignalSpy files(controller.get(), &ShowDownloaderController::progressChanged);
        // A full second passes first, so the throttle cannot be the reason why the next report
        // stays silent.
        clock.nowMs += 1000;
        controller->ReportFileProgress("c", 10, 0);
        QCOMPARE(files.count(), 0);
    }

    void twoFilesInParallelAddUpToTheirSizes()
    {
        ManualClock clock;
        auto controller = Controller(clock.Function());
        constexpr uint64_t kFirst = 300000;
        constexpr uint64_t kSecond = 200000;
        controller->SetTotalBytes(static_cast<long>(kFirst + kSecond));
        std::vector<double> seen;
        // Direct: the totals are emitted under the controller's lock, one at a time.
        connect(
            controller.get(), &ShowDownloaderController::totalProgressChanged, controller.get(),
            [&seen](qreal received, qreal) { seen.push_back(received); }, Qt::DirectConnection);
        // Runs on both threads. Each size is a multiple of 1000, so the last report of each file
        // equals its size exactly and passes the throttle as a completed file; otherwise the final
        // total of 500000 might not be emitted.
        const auto report = [&](const std::string& name, uint64_t size) {
            for (uint64_t received = 0; received <= size; received += 1000) {
                clock.nowMs += 7;
                controller->ReportFileProgress(name, received, size);
            }
        };
        std::thread first(report, "first", kFirst);
        std::thread second(report, "second", kSecond);
        // Both threads must have ended before seen is read here, since it has no lock of its own.
        first.join();
        second.join();
        QVERIFY(!seen.empty());
        // A total that went backwards would mean that one thread's sum was emitted after a newer
        // one of the other thread.
        for (size_t i = 1; i < seen.size(); ++i)
            QVERIFY(seen[i] >= seen[i - 1]);
        QCOMPARE(seen.back(), static_cast<double>(kFirst + kSecond));
    }

    void cancelHidesReportsOnceAndStopsTheDownload()
    {
        auto controller = Controller(std::chrono::steady_clock::now);
        QObject* object = controller->GetQmlObject();
        QTRY_VERIFY(object->property("visible").toBool());
        QSignalSpy cancelled(controller.get(), &ShowDownloaderController::Cancelled);
        controller->Cancel_();
        // The second call must not emit Cancelled again.
        controller->Cancel_();
        QCOMPARE(cancelled.count(), 1);
        QTRY_VERIFY(!object->property("visible").toBool());
        // With the flag set the download stops after the show information.
        controller->Download("c-1", ServedPlan("a", 5000));
        // The checks below do not wait, so they rely on the job being over when Stop() returns.
        controller->Stop();
        QVERIFY(!controller->Downloaded());
        // rfind with position 0 tests for a prefix. The plan's links all lie under /files/, so
        // such a request would mean that the download went on after Cancel; the request for the
        // show information is allowed.
        for (const auto& request : service_->log())
            QVERIFY2(request.path.rfind("/files/", 0) != 0, request.path.c_str());
        QCOMPARE(cancelled.count(), 1);
    }

    void statusesReachTheWindowInOrder()
    {
        auto controller = Controller(std::chrono::steady_clock::now);
        QQuickItem* status = Item(*controller, window::kStatusText);
        // The first text is read directly because the spy below records changes alone.
        QStringList statuses{status->property("text").toString()};
        // The signal is looked up by its signature at run time, as the item is known here only as
        // a QQuickItem. Its argument carries the new text, so the spy keeps each status even if
        // the next one follows at once.
        const int textChanged = status->metaObject()->indexOfSignal("textChanged(QString)");
        QVERIFY(textChanged >= 0);
        QSignalSpy texts(status, status->metaObject()->method(textChanged));
        int finished = 0;
        CountQueued(*controller, finished);
        controller->Download("c-1", ServedPlan("b", 70000));
        QTRY_COMPARE_WITH_TIMEOUT(finished, 1, 10000);
        QVERIFY(controller->Downloaded());
        QTRY_VERIFY(texts.count() >= 2);
        for (const auto& arguments : texts)
            statuses << arguments.at(0).toString();
        QCOMPARE(statuses, (QStringList{"Status: Starting up...", "Status: Getting Show Info...",
                                        "Status: Getting Show Data..."}));
        QTRY_COMPARE(Item(*controller, window::kProgressLabel)->property("text").toString(), QStringLiteral("68/68 kB"));
        // QFile::size() on a file that is not open gives its size on disk, or 0 if it does not
        // exist.
        QFile written(dataHome_.filePath("tessaly/Acme Theatre-Demo Show-L-1/data/b.mid"));
        QCOMPARE(written.size(), 70000);
    }

    void aServiceErrorShowsTheDialogAndClosingItFinishes()
    {
        service_->script("POST", "/getshowinfo", {FakeReply{404, QByteArray(R"({"message":"Expired"})")}});
        auto controller = Controller(std::chrono::steady_clock::now);
        QObject* object = controller->GetQmlObject();
        auto* dialog = object->findChild<QWindow*>(QLatin1String(window::kErrorDialog));
        QVERIFY(dialog);
        int finished = 0;
        CountQueued(*controller, finished);
        controller->Download("c-1", ServedPlan("c", 1000));
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 10000);
        // The service's message follows the fixed text directly, with no space between them.
        QCOMPARE(dialog->property("text").toString(), QStringLiteral("Unable to Get Show Information.Expired"));
        QTRY_VERIFY(!object->property("visible").toBool());
        // The error hides the window, but DownloadFinished is held back until the user closes the
        // dialog.
        QCOMPARE(finished, 0);
        dialog->close();
        QTRY_COMPARE(finished, 1);
        // Leaves time for a second DownloadFinished to show up before the count is compared again.
        QTest::qWait(100);
        QCOMPARE(finished, 1);
        QVERIFY(!controller->Downloaded());
    }

    // The error arrives while the GUI thread destroys the controller: the destructor
    // must never wait for the GUI thread.
    void destructionAroundAnErrorAlwaysReturns()
    {
        // The reply is delayed by 0 to 400 ms and the controller is destroyed after a separate
        // random wait of 0 to 400 ms, so over the rounds destruction falls before, around and
        // after the error.
        for (int round = 0; round < 20; ++round) {
            FakeReply notFound{404, QByteArray(R"({"message":"Expired"})")};
            notFound.delayMs = QRandomGenerator::global()->bounded(401);
            service_->script("POST", "/getshowinfo", {notFound});
            auto controller = Controller(std::chrono::steady_clock::now);
            controller->Download("c-1", ServedPlan("d", 1000));
            QTest::qWait(QRandomGenerator::global()->bounded(401));
            QElapsedTimer timer;
            timer.start();
            controller.reset();
            // This catches a slow return. A destructor that never came back would not reach this
            // line and would show up as a test that hangs.
            QVERIFY2(timer.elapsed() < 5000, qPrintable(QString("round %1: %2 ms").arg(round).arg(timer.elapsed())));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

QTEST_MAIN(ShowDownloaderTest)
#include "ShowDownloaderTest.moc"
