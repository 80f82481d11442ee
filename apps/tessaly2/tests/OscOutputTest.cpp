// The change log's OSC events leave for a real peer (oscdump) with the OSC test product
// and this product's player interface on a copy of the demo show, playing to the MIDI
// recorder: events reached by playback, and events held while stopped.
#include "OscTestProduct.h"

#include "DemoShowCopy.h"
#include "FreeUdpPort.h"
#include "OscSettingsFile.h"
#include "QuickItems.h"
#include "RecorderDestination.h"

#include "controllers/main/MusicalMainController.h"
#include "controllers/main/MusicalMainQml.h"
#include "controllers/osc/VellPlayerOscCallback.h"
#include "vell_osc/EncodeOscText.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <memory>

// Starts oscdump as a child process and reads its output to learn which OSC messages really left
// the player. The set-up picks the peer's port before it edits the show copy, because the copied
// change log must name that port. The test then starts, stops and changes songs on one controller,
// and asks Heard after each step; Heard keeps the unread output between calls, so the order of the
// questions matters.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

using vell::qt::MusicalMainController;
namespace window = vell::qt::musical_main;

namespace {

// The demo's lighting desk moved to the peer's port, and one more cue at the song's start.
void PointLightsAt(QJsonObject& log, uint16_t port)
{
    // Qt's JSON containers hand out copies, so the change is written back twice: the object into
    // its array entry, then the array into the log. Without either step the port would stay as it
    // was.
    QJsonArray networks = log[QStringLiteral("networks")].toArray();
    for (auto&& entry : networks) {
        QJsonObject network = entry.toObject();
        if (network[QStringLiteral("id")].toString() == QStringLiteral("lx")) {
            network[QStringLiteral("ipAddress")] = QStringLiteral("127.0.0.1");
            network[QStringLiteral("port")] = port;
        }
        entry = network;
    }
    log[QStringLiteral("networks")] = networks;
    DemoShowCopy::AddEvents(
        log, QStringLiteral("1"),
        {QJsonObject{{"code", "S"}, {"start", 0}, {"message", "/cue/1/go 5"}, {"network", "lx"}, {"id", "test.osc"}}});
}

} // namespace

class OscOutputTest : public QObject {
    Q_OBJECT

    QTemporaryDir dataHome_;
    QQmlApplicationEngine engine_;
    std::unique_ptr<DemoShowCopy> show_;
    QProcess peer_;
    // Output not yet used up; it can end in the middle of a line.
    QString heard_;
    uint16_t peerPort_ = 0;

    // Whether the peer printed a line ending in text (path, type tags, arguments, after the
    // time stamp) since the last call that found one; the lines up to it are used up.
    bool Heard(const QString& line)
    {
        heard_ += QString::fromUtf8(peer_.readAllStandardOutput());
        const QStringList lines = heard_.split(QLatin1Char('\n'));
        // The last piece of the split is skipped: it is either empty or a line whose newline has
        // not arrived yet, and a later call sees it whole.
        for (int i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].trimmed().endsWith(QLatin1Char(' ') + line)) {
                // With "a /probe", "b /cue/9" read and "/probe" asked for, only "b /cue/9" stays.
                // A miss removes nothing, so another question can still find those lines.
                heard_ = lines.mid(i + 1).join(QLatin1Char('\n'));
                return true;
            }
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        UseRecorderDestination();
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        WriteOscSettings(QDir(dataHome_.path()).filePath(QStringLiteral("tessaly")), true, osc_test::FreeUdpPort());
        peerPort_ = osc_test::FreeUdpPort();
        peer_.start(QStringLiteral("oscdump"), {QStringLiteral("-L"), QString::number(peerPort_)});
        QVERIFY2(peer_.waitForStarted(5000), "oscdump did not start");
        // Listening once a probe comes through.
        QUdpSocket probe;
        // A started process need not have bound its socket yet, and UDP drops what nobody
        // receives, so the probe is sent again on each try.
        QVERIFY(QTest::qWaitFor(
            [&] {
                probe.writeDatagram(vell::osc::EncodeOscText(QStringLiteral("/probe")), QHostAddress::LocalHost,
                                    peerPort_);
                peer_.waitForReadyRead(100);
                return Heard(QStringLiteral("/probe"));
            },
            5000));
        // Several probes may have been sent; late ones are let in and thrown away before the test
        // listens for cues.
        QTest::qWait(200);
        peer_.readAllStandardOutput();
        heard_.clear();
        show_ = std::make_unique<DemoShowCopy>();
        show_->EditChangeLog([this](QJsonObject& log) { PointLightsAt(log, peerPort_); });
    }
    void cleanupTestCase()
    {
        peer_.kill();
        peer_.waitForFinished(5000);
        // No event loop runs any more here, so objects waiting in deleteLater are deleted by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void playbackSendsTheEventsAndHeldOnesWaitForTheNextStart()
    {
        OscTestProduct product;
        {
            MusicalMainController controller(&engine_, &product, show_->Folder());
            auto* banner = controller.GetQmlObject()->property(window::kStatusBannerControl).value<QQuickItem*>();
            QQuickItem* notice = FindItem(banner, QStringLiteral("oscNotice"));
            QVERIFY(notice);

            controller.Play_();
            // The "5" of the message text arrives as an integer argument, which the peer prints
            // with its type tag "i".
            QVERIFY(QTest::qWaitFor([this] { return Heard(QStringLiteral("/cue/1/go i 5")); }, 5000));
            QTRY_COMPARE(notice->property("color").value<QColor>(), QColor(QStringLiteral("#FFD700")));

            vell::VellPlayerOscCallback* callback = controller.GetPlayerOscCallback();
            QVERIFY(callback);
            controller.Stop_();
            callback->EnqueueOscEvent(CL::Osc(0, CL::OscProperties("/cue/9", "lx")), 0);
            QVERIFY(!QTest::qWaitFor([this] { return Heard(QStringLiteral("/cue/9")); }, 500));
            controller.Play_();
            QVERIFY(QTest::qWaitFor([this] { return Heard(QStringLiteral("/cue/9")); }, 5000));

            controller.Stop_();
            callback->EnqueueOscEvent(CL::Osc(0, CL::OscProperties("/cue/10", "lx")), 0);
            QCoreApplication::processEvents();
            // Changing the song between stop and start drops the held event: /cue/10 must stay
            // unheard, while /cue/9 above went out with the next start.
            controller.NextSong_();
            controller.Play_();
            QVERIFY(!QTest::qWaitFor([this] { return Heard(QStringLiteral("/cue/10")); }, 1000));
            controller.Stop_();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(OscOutputTest)
#include "OscOutputTest.moc"
