// The main window's outgoing OSC events and its OSC window with a product that has OSC,
// over the recording player interface of the harness.
#include "MainControllerHarness.h"
#include "OscSettingsFile.h"

#include "CapturedStream.h"
#include "FreeUdpPort.h"

#include "controllers/osc/OscManagerController.h"
#include "controllers/main/ResponsiveMenuController.h"
#include "controllers/osc/VellPlayerOscCallback.h"

#include "vell_core/Editor.h"
#include "vell_osc/EncodeOscText.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QQmlExtensionPlugin>
#include <QTest>
#include <QUdpSocket>

#include <cstdint>
#include <iostream>
#include <memory>
#include <vector>

// Takes the main window's OSC output from the player's callback, through the command queue, to a
// UDP socket that the test listens on, and takes confirmed OSC settings to the file, the change
// log and the reopened server. A case sets the product's oscEnabled and, where it needs them,
// writes the settings file before the window opens, because both are used while the show loads.
// Failures are read from the dialogs, and port changes from what is printed to std::cout.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

using osc_test::CapturedStream;
using osc_test::FreeUdpPort;

namespace {

// Keeps every OSC callback it is handed.
class CallbackKeepingProduct : public TestProduct {
public:
    // Set in the constructor because the main controller loads its show, and so asks for a player
    // interface, while it is being constructed.
    CallbackKeepingProduct() { oscEnabled = true; }

    std::unique_ptr<Interface> CreatePlayerInterface(const QString& showFolder,
                                                     std::shared_ptr<vell::PlayerOscCallback> osc) override
    {
        // The copy kept here outlives the controller's own reference, so a case can read the use
        // count and choose the moment of destruction.
        callbacks.push_back(osc);
        return TestProduct::CreatePlayerInterface(showFolder, osc);
    }

    std::vector<std::shared_ptr<vell::PlayerOscCallback>> callbacks;
};

// The network is the id of an entry in the change log's network list, "lx" in these cases; the
// text is the OSC message before encoding.
CL::Osc Event(const std::string& text, const std::string& network)
{
    return CL::Osc(0, CL::OscProperties(text, network));
}

} // namespace

class MainControllerOscOutTest : public QObject {
    Q_OBJECT

    static QObject* OscNotice(MainControllerHarness& harness)
    {
        return harness.Window()->findChild<QObject*>(QStringLiteral("oscNotice"));
    }

private slots:
    void eachShowLoadMakesOneCallbackAndLetsTheOldOneGo()
    {
        MainControllerHarness harness;
        CallbackKeepingProduct product;
        // Must come before the controller, whose constructor already loads the show.
        WriteOscSettings(harness.DataFolder(), true, FreeUdpPort());
        {
            // Made directly instead of through harness.Open(), so that it gets the product that
            // keeps callbacks. The inner scope destroys it while the product and the harness still
            // exist.
            vell::qt::MusicalMainController controller(&harness.Engine(), &product, harness.show.Folder());
            QCOMPARE(product.callbacks.size(), std::size_t(1));
            auto* first = dynamic_cast<vell::VellPlayerOscCallback*>(product.callbacks[0].get());
            QVERIFY(first);
            QCOMPARE(controller.GetPlayerOscCallback(), first);
            QCOMPARE(first->GetPlayer(), static_cast<Interface*>(product.last));

            controller.LoadShow_();
            QCOMPARE(product.callbacks.size(), std::size_t(2));
            QVERIFY(controller.GetPlayerOscCallback() == product.callbacks[1].get());
            // The old callback is alive only because the product keeps it. Its player went with
            // the reload, so the callback must have dropped its pointer to it.
            QVERIFY(!first->GetPlayer());
            // One reference means that only the vector still holds the callback: the controller
            // and the old player have released theirs.
            QCOMPARE(product.callbacks[0].use_count(), 1L);
            // The reset below drops the last reference, so the destructor runs inside the timed
            // span. A destructor that blocks for a second or more fails here.
            QElapsedTimer timer;
            timer.start();
            product.callbacks[0].reset();
            QVERIFY(timer.elapsed() < 1000);
            // Destroying the old callback must not take away the sender that the new one gave to
            // the queue.
            QVERIFY(controller.GetOscCommandQueue().HasSender());
        }
        // No event loop runs here, so objects released with deleteLater would otherwise stay until
        // after the product is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void withoutOscThereIsNoCallback()
    {
        MainControllerHarness harness;
        harness.Open();
        QVERIFY(!harness.Controller().GetPlayerOscCallback());
        QVERIFY(!harness.Controller().GetOscCommandQueue().HasSender());
    }

    // Events reached while stopped wait for the next start of their song; a song change
    // drops them.
    void queuedEventsLeaveWhenPlaybackStarts()
    {
        MainControllerHarness harness;
        harness.product.oscEnabled = true;
        WriteOscSettings(harness.DataFolder(), true, FreeUdpPort());
        harness.Open();
        QUdpSocket equipment;
        // Port 0 lets the system pick a free port, which localPort() then supplies to the network
        // entry.
        QVERIFY(equipment.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        harness.product.last->GetChangeLogEditor()->UpdateNetworks(
            {CL::NetworkPath("lx", "Lighting", "127.0.0.2", equipment.localPort())});
        vell::VellPlayerOscCallback* callback = harness.Controller().GetPlayerOscCallback();
        QVERIFY(callback);

        callback->EnqueueOscEvent(Event("/cue/9", "lx"), 0);
        // That nothing is sent can only be seen by waiting: an event sent too early has 300 ms to
        // arrive.
        QTest::qWait(300);
        QVERIFY(!equipment.hasPendingDatagrams());
        harness.Controller().Play_();
        QTRY_VERIFY_WITH_TIMEOUT(equipment.hasPendingDatagrams(), 5000);
        QCOMPARE(equipment.receiveDatagram().data(), vell::osc::EncodeOscText(QStringLiteral("/cue/9")));
        // The notice turns gold once an event has gone out. It is retried because the colour may
        // follow the datagram.
        QTRY_COMPARE(OscNotice(harness)->property("color").value<QColor>(), QColor("#FFD700"));

        harness.Controller().Stop_();
        callback->EnqueueOscEvent(Event("/cue/10", "lx"), 0);
        // Runs whatever the call has posted, so that the event is handled before the song changes
        // and not after.
        QCoreApplication::processEvents();
        harness.Controller().NextSong_();
        harness.Controller().Play_();
        QTest::qWait(1000);
        QVERIFY(!equipment.hasPendingDatagrams());
    }

    void confirmedSettingsAreSavedAndTheDestinationsReachTheChangeLog()
    {
        MainControllerHarness harness;
        harness.product.oscEnabled = true;
        WriteOscSettings(harness.DataFolder(), true, FreeUdpPort());
        harness.Open();
        const uint16_t port = FreeUdpPort();
        // Starts from the present list because the show's events use its networks; a list that
        // lacks one of them is refused, as the next case shows.
        CL::NetworkPathVectorT networks = harness.product.last->GetNetworks();
        networks.emplace_back("NETWORK0", "Desk", "127.0.0.2", 9000);
        // Captured only from here on, so the opening of the first port during Open() is not in the
        // text.
        const CapturedStream output(std::cout);
        harness.Controller().onOscSettingsUpdated_(vell::osc::OscSettings(true, port), networks);

        QVERIFY(harness.DialogsTitled(QStringLiteral("OSC Settings Failed to Save")).empty());
        QVERIFY(harness.product.last->GetNetworks() == networks);
        // The networks belong to the change log, so the show now has unsaved edits, while the port
        // goes to its own file at once.
        QVERIFY(harness.Controller().HasUnsavedChanges());
        QCOMPARE(harness.Controller().GetOscSettings().oscListenPort, int(port));
        QVERIFY2(QString::fromStdString(output.Text()).contains(QStringLiteral("****Opening port %1").arg(port)),
                 output.Text().c_str());
        // Read back with a fresh object, so the check rests on the file and not on what the
        // controller remembers.
        vell::osc::OscSettings saved;
        saved.Read(QDir(harness.DataFolder()).filePath(QStringLiteral("osc_settings.vell")).toStdString());
        QCOMPARE(saved.oscListenPort, int(port));
    }

    void aRefusedListIsReportedAndTheSettingsStillApply()
    {
        MainControllerHarness harness;
        harness.product.oscEnabled = true;
        WriteOscSettings(harness.DataFolder(), true, FreeUdpPort());
        harness.Open();
        const CL::NetworkPathVectorT before = harness.product.last->GetNetworks();
        // An empty list lacks "lx", which an event at tick 3840 uses. The message has to name
        // both.
        CL::NetworkPathVectorT none;
        const uint16_t port = FreeUdpPort();
        harness.Controller().onOscSettingsUpdated_(vell::osc::OscSettings(true, port), none);

        const auto dialogs = harness.DialogsTitled(QStringLiteral("OSC Settings Failed to Save"));
        QCOMPARE(dialogs.size(), std::size_t(1));
        const QString text = dialogs[0]->property("text").toString();
        QVERIFY2(text.contains(QStringLiteral("lx")) && text.contains(QStringLiteral("tick 3840")), qPrintable(text));
        // The list is refused as a whole, while the port, which does not depend on it, is still
        // applied and saved.
        QVERIFY(harness.product.last->GetNetworks() == before);
        QCOMPARE(harness.Controller().GetOscSettings().oscListenPort, int(port));
        vell::osc::OscSettings saved;
        saved.Read(QDir(harness.DataFolder()).filePath(QStringLiteral("osc_settings.vell")).toStdString());
        QCOMPARE(saved.oscListenPort, int(port));
    }

    void aFailedSaveStillAppliesTheDestinations()
    {
        MainControllerHarness harness;
        harness.product.oscEnabled = true;
        harness.Open();
        // A folder with the settings file's name makes the write fail. It is made after Open(), so
        // the start is not affected.
        QDir().mkpath(QDir(harness.DataFolder()).filePath(QStringLiteral("osc_settings.vell")));
        CL::NetworkPathVectorT networks = harness.product.last->GetNetworks();
        networks.emplace_back("NETWORK0", "Desk", "127.0.0.2", 9000);
        const uint16_t port = FreeUdpPort();
        const CapturedStream output(std::cout);
        harness.Controller().onOscSettingsUpdated_(vell::osc::OscSettings(true, port), networks);

        QCOMPARE(harness.DialogsTitled(QStringLiteral("OSC Settings Failed to Save")).size(), std::size_t(1));
        QVERIFY(harness.product.last->GetNetworks() == networks);
        QVERIFY2(QString::fromStdString(output.Text()).contains(QStringLiteral("****Opening port %1").arg(port)),
                 output.Text().c_str());
    }

    void theMenuOpensTheOscWindow()
    {
        MainControllerHarness harness;
        harness.product.oscEnabled = true;
        WriteOscSettings(harness.DataFolder(), true, FreeUdpPort());
        harness.Open();
        // Calls the menu's signal by name, as a click in the menu would raise it; the result is
        // false if there is no such method.
        QVERIFY(QMetaObject::invokeMethod(harness.Controller().GetMenuController(), "oscManagerClicked"));
        vell::qt::OscManagerController* manager = harness.Controller().GetOscManager();
        QVERIFY(manager && manager->GetQmlObject());
        QVERIFY(manager->GetQmlObject()->property("visible").toBool());
        // The model has one row for each network in the change log.
        QCOMPARE(manager->Model().rowCount(), int(harness.product.last->GetNetworks().size()));
    }
};

QTEST_MAIN(MainControllerOscOutTest)
#include "MainControllerOscOutTest.moc"
