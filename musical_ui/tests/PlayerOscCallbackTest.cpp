// The outgoing OSC events over real sockets: the headless player's change log names the
// destinations, a UDP socket on 127.0.0.2 stands for the equipment.
#include "DemoShowCopy.h"
#include "FreeUdpPort.h"
#include "RecordingSink.h"
#include "StreamCapture.h"

#include "controllers/osc/VellPlayerOscCallback.h"

#include "harness/HeadlessInterface.h"
#include "vell_core/Editor.h"
#include "vell_core/NetworkPath.h"
#include "vell_core/Osc.h"
#include "vell_osc/EncodeOscText.h"
#include "vell_osc/OscServer.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <iostream>
#include <memory>
#include <string>

namespace {

// A second loopback address, so that equipment traffic stays apart from that to localhost.
const QHostAddress kEquipment(QStringLiteral("127.0.0.2"));

// The network is the id of a destination in the player's change log, such as "NETWORK0".
CL::Osc Event(const std::string& text, const std::string& network)
{
    return CL::Osc(0, CL::OscProperties(text, network));
}

} // namespace

// The show, the player and the equipment's socket last for all cases; each case gets a new
// callback and a player that is already playing.
class PlayerOscCallbackTest : public QObject {
    Q_OBJECT

private:
    // Waits up to timeoutMs for a datagram; empty when none came.
    static QByteArray Receive(QUdpSocket& socket, int timeoutMs)
    {
        // Waits with the event loop running, so that queued work and timers go on meanwhile.
        if (!QTest::qWaitFor([&socket] { return socket.hasPendingDatagrams(); }, timeoutMs))
            return {};
        // Sized to the waiting datagram, since readDatagram drops whatever does not fit.
        QByteArray bytes(static_cast<int>(socket.pendingDatagramSize()), '\0');
        socket.readDatagram(bytes.data(), bytes.size());
        return bytes;
    }

    // Declared before the player, which is given its path, so the folder outlasts it.
    QTemporaryDir settings_;
    std::unique_ptr<DemoShowCopy> show_;
    std::shared_ptr<HeadlessInterface> player_;
    std::unique_ptr<QUdpSocket> equipment_;
    std::unique_ptr<vell::VellPlayerOscCallback> callback_;
    int notifications_ = 0;

private slots:
    void initTestCase()
    {
        show_ = std::make_unique<DemoShowCopy>();
        equipment_ = std::make_unique<QUdpSocket>();
        // Port 0 lets the system choose a free one; the network list below reads it back, so the
        // socket must be bound first.
        QVERIFY(equipment_->bind(kEquipment, 0));
        player_ = std::make_shared<HeadlessInterface>(show_->Folder().toStdString(), settings_.path().toStdString());
        player_->LoadSong("1");
        // Only the first leads to the equipment's socket. "wide" has a port above 65535, which cut
        // to 16 bits would become 4464 (70000 - 65536), and "named" has a host name in place of an
        // IP address.
        player_->GetChangeLogEditor()->UpdateNetworks({
            CL::NetworkPath("NETWORK0", "Desk", "127.0.0.2", equipment_->localPort()),
            CL::NetworkPath("lx", "Lighting", "127.0.0.1", 53000),
            CL::NetworkPath("wide", "Wide", "127.0.0.2", 70000),
            CL::NetworkPath("named", "Named", "lighting-desk", 8000),
        });
    }
    void init()
    {
        // A port of nobody until a case puts something there.
        callback_ = std::make_unique<vell::VellPlayerOscCallback>(osc_test::FreeUdpPort());
        callback_->SetPlayer(player_);
        notifications_ = 0;
        // Counted in the callback's context: a notice of the previous case still queued when
        // its callback went is dropped with it, and never counts for this case.
        connect(callback_.get(), &vell::VellPlayerOscCallback::OutgoingNotification, callback_.get(),
                [this] { ++notifications_; });
        // Events go out only while the player plays, so a case that wants it stopped does that
        // itself.
        player_->Play();
    }
    void cleanup()
    {
        callback_.reset();
        player_->Stop();
        // A datagram left unread would otherwise pass for one of the next case.
        while (equipment_->hasPendingDatagrams())
            equipment_->receiveDatagram();
    }
    void cleanupTestCase()
    {
        callback_.reset();
        player_.reset();
    }

    void whilePlayingTheEncodedMessageArrivesOnce()
    {
        callback_->ExecuteEvent(Event("/cue/1/go 5", "NETWORK0"), 0);
        // The expected bytes come from the encoder itself, so this checks the delivery and not the
        // encoding.
        QCOMPARE(Receive(*equipment_, 2000), vell::osc::EncodeOscText(QStringLiteral("/cue/1/go 5")));
        QTRY_COMPARE(notifications_, 1);
        // Leaves time for a second notice or datagram to show itself.
        QTest::qWait(100);
        QCOMPARE(notifications_, 1);
        QVERIFY(!equipment_->hasPendingDatagrams());
    }

    void aDelayedMessageArrivesNoEarlierThanItsDelay()
    {
        QElapsedTimer timer;
        // Started before the event is handed over, so the measured time covers the whole delay.
        // 500 ms is the lower bound; the upper one is the 3000 ms limit of the wait.
        timer.start();
        callback_->ExecuteEvent(Event("/cue/2/go", "NETWORK0"), 500);
        QVERIFY(!Receive(*equipment_, 3000).isEmpty());
        QVERIFY2(timer.elapsed() >= 500, QByteArray::number(timer.elapsed()));
    }

    void nothingLeavesWhileStoppedOrForABlankText()
    {
        player_->Stop();
        callback_->ExecuteEvent(Event("/cue/1/go", "NETWORK0"), 0);
        // Playing again before the blank texts, so that it is their text that holds them back and
        // not the stopped player.
        player_->Play();
        callback_->ExecuteEvent(Event("", "NETWORK0"), 0);
        callback_->ExecuteEvent(Event("   ", "NETWORK0"), 0);
        // That nothing comes can only be shown by waiting the time out.
        QTest::qWait(1000);
        QVERIFY(!equipment_->hasPendingDatagrams());
        QCOMPARE(notifications_, 0);
    }

    void anUnknownIdIsNotSentToOurOwnInput()
    {
        const uint16_t port = osc_test::FreeUdpPort();
        // Shared with the sink, which the server owns, so the calls can be read here.
        auto calls = std::make_shared<osc_test::CallLog>();
        vell::osc::OscServer server(port, std::make_unique<osc_test::RecordingSink>(calls));
        // The fallback port is now the one our own server listens on, which makes the unknown id
        // point back at this program.
        callback_->SetDefaultDestinationPort(port);
        Capture errors(std::cerr);
        callback_->ExecuteEvent(Event("/vell/stop", "nosuch"), 0);
        QTest::qWait(1000);
        QVERIFY2(calls->empty(), osc_test::Joined(*calls).c_str());
        const std::string p = std::to_string(port);
        // Two messages in this order: first the fall back to the default port, then the refusal to
        // send there.
        QCOMPARE(errors.Text(), "Unable to fully configure OSC Send command: No such network ID. Using default "
                                "values of localhost:" + p + "\nOSC message not sent: localhost:" + p +
                                    " is this program's own OSC input.\n");
        QCOMPARE(notifications_, 0);
    }

    void anUnknownIdGoesToTheDefaultPortOfAnotherProgram()
    {
        // Stands for another program on this machine: the fallback is the same, but the port is
        // not our input, so the message goes out.
        QUdpSocket other;
        QVERIFY(other.bind(QHostAddress::LocalHost, 0));
        callback_->SetDefaultDestinationPort(other.localPort());
        Capture errors(std::cerr);
        callback_->ExecuteEvent(Event("/vell/stop", "nosuch"), 0);
        QCOMPARE(Receive(other, 2000), vell::osc::EncodeOscText(QStringLiteral("/vell/stop")));
        // Only the fallback is reported; no refusal follows.
        QCOMPARE(errors.Text(), "Unable to fully configure OSC Send command: No such network ID. Using default "
                                "values of localhost:" + std::to_string(other.localPort()) + "\n");
    }

    void aDestinationWithABadPortOrAddressIsRefused()
    {
        Capture errors(std::cerr);
        // Both ids are in the network list, so there is no fallback to the default port; each
        // message names the destination and the value that rules it out.
        callback_->ExecuteEvent(Event("/cue/1/go", "wide"), 0);
        callback_->ExecuteEvent(Event("/cue/1/go", "named"), 0);
        QTest::qWait(500);
        QCOMPARE(errors.Text(), std::string("OSC message not sent: network destination wide has the port 70000, "
                                            "outside 1-65535.\n"
                                            "OSC message not sent: network destination named has the address "
                                            "\"lighting-desk\", which is not an IP address.\n"));
        QVERIFY(!equipment_->hasPendingDatagrams());
        QCOMPARE(notifications_, 0);
    }
};

// Sockets and timers need an event loop but no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(PlayerOscCallbackTest)
#include "PlayerOscCallbackTest.moc"
