// The main window's OSC input with a product that has one, over the recording player
// interface: the settings file decides whether and where the server listens.
#include "MainControllerHarness.h"
#include "OscSettingsFile.h"

#include "CapturedStream.h"
#include "FreeUdpPort.h"

#include "vell_osc/EncodeOscText.h"

#include <QQmlExtensionPlugin>
#include <QTest>
#include <QUdpSocket>

#include <cstdint>
#include <vector>

// Each case writes an OSC settings file and then opens the window, in that order because the file
// is read during opening. Whether a server runs is judged from the lines printed to std::cout,
// from the calls that the recording player interface keeps, and from the UDP port itself.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

using osc_test::CapturedStream;
using osc_test::FreeUdpPort;

class MainControllerOscTest : public QObject {
    Q_OBJECT

private slots:
    // The server opens once, on the settings' port: the default port is never taken on
    // the way, where another program may hold it.
    void theServerListensOnTheSettingsPort()
    {
        MainControllerHarness harness;
        harness.product.oscEnabled = true;
        const uint16_t port = FreeUdpPort();
        WriteOscSettings(harness.DataFolder(), true, port);
        {
            // The scope ends this capture before the one around Close() begins. The whole text is
            // compared, so a second opening, on any port, would fail.
            const CapturedStream output(std::cout);
            harness.Open();
            QCOMPARE(QString::fromStdString(output.Text()), QStringLiteral("****Opening port %1\n").arg(port));
        }
        QCOMPARE(harness.Controller().GetOscSettings().oscListenPort, int(port));
        // A single entry in each record shows that the player was told once and not again with
        // other values.
        QCOMPARE(harness.product.last->oscPorts, std::vector<uint16_t>{port});
        QCOMPARE(harness.product.last->oscProcessing, std::vector<bool>{true});

        QUdpSocket desk;
        // Sent from a separate socket, so the message takes the whole way through the server to
        // the player. It arrives later, hence the retry.
        desk.writeDatagram(vell::osc::EncodeOscText(QStringLiteral("/vell/play")), QHostAddress::LocalHost, port);
        QTRY_VERIFY(harness.product.last->GetIsPlaying());

        const CapturedStream output(std::cout);
        harness.Close();
        QCOMPARE(QString::fromStdString(output.Text()), QStringLiteral("****Closing port %1\n").arg(port));
    }

    void settingsThatTurnOscOffLeaveNoServer()
    {
        MainControllerHarness harness;
        harness.product.oscEnabled = true;
        const uint16_t port = FreeUdpPort();
        WriteOscSettings(harness.DataFolder(), false, port);
        const CapturedStream output(std::cout);
        harness.Open();
        // The player is told that OSC is off, and no port is ever handed to it.
        QCOMPARE(harness.product.last->oscProcessing, std::vector<bool>{false});
        QVERIFY(harness.product.last->oscPorts.empty());
        QVERIFY2(!QString::fromStdString(output.Text()).contains(QLatin1String("****Opening port")),
                 output.Text().c_str());
        QUdpSocket other;
        // An exclusive bind succeeds only while no other socket holds the port, so this does not
        // depend on the printed text.
        QVERIFY(other.bind(QHostAddress::Any, port, QAbstractSocket::DontShareAddress));
    }

    void aProductWithoutOscHasNoServerWhateverTheSettings()
    {
        MainControllerHarness harness;
        const uint16_t port = FreeUdpPort();
        WriteOscSettings(harness.DataFolder(), true, port);
        const CapturedStream output(std::cout);
        harness.Open();
        // Unlike settings that turn OSC off, a product without OSC makes no call to the player at
        // all: the record is empty, not {false}.
        QVERIFY(harness.product.last->oscProcessing.empty());
        QVERIFY(!QString::fromStdString(output.Text()).contains(QLatin1String("****Opening port")));
        QCOMPARE(harness.Property("oscEnable").toBool(), false);
        QUdpSocket other;
        QVERIFY(other.bind(QHostAddress::Any, port, QAbstractSocket::DontShareAddress));
    }
};

QTEST_MAIN(MainControllerOscTest)
#include "MainControllerOscTest.moc"
