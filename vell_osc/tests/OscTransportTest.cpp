// The server and the client over UDP on 127.0.0.1, with a sink that writes down its calls.
#include "CapturedStream.h"
#include "FreeUdpPort.h"
#include "OscBytes.h"
#include "RecordingSink.h"

#include "vell_osc/IsOwnListenPort.h"
#include "vell_osc/OscServer.h"
#include "vell_osc/OscUdpClient.h"

#include <QTest>
#include <QUdpSocket>

#include <memory>
#include <stdexcept>
#include <string>

using namespace osc_test;
using vell::osc::OscServer;

namespace {

// Throws an int, which no handler for std::exception catches; only a catch-all does.
class ForeignThrowingSink : public vell::osc::OscProcInterface {
public:
    void Play(const std::string&, const std::string&) override { throw 7; }
};

} // namespace

// The tests share log_ and the helpers. A sink holds the same log, so calls can be read while the
// server owns the sink.
class OscTransportTest : public QObject {
    Q_OBJECT

    std::shared_ptr<CallLog> log_;

    QString Calls() const { return QString::fromStdString(Joined(*log_)); }

    // Port 0 lets the system choose a free port, which the test then asks for with Port().
    std::unique_ptr<OscServer> Server(unsigned short port = 0)
    {
        return std::make_unique<OscServer>(port, std::make_unique<RecordingSink>(log_));
    }

    // Usable for servers on the loopback address only. A failed QCOMPARE leaves this helper, not
    // the calling test, though QTest still counts the failure.
    static void SendTo(uint16_t port, const Bytes& datagram)
    {
        QUdpSocket sender;
        QCOMPARE(sender.writeDatagram(ToPacket(datagram), QHostAddress::LocalHost, port),
                 static_cast<qint64>(datagram.size()));
    }

private slots:
    // QTest calls init before each test, so every test begins with an empty log.
    void init() { log_ = std::make_shared<CallLog>(); }

    void twoDatagramsGiveTwoDispatchesInOrder()
    {
        const auto server = Server();
        QUdpSocket sender;
        for (const char* text : {"/vell/play", "/vell/song/2/nextsong"}) {
            const QByteArray packet = vell::osc::EncodeOscText(QString::fromLatin1(text));
            QCOMPARE(sender.writeDatagram(packet, QHostAddress::LocalHost, server->Port()), qint64{packet.size()});
        }
        // The log is compared as one string, which fixes the order and also that each datagram
        // brings its own MessageReceived.
        QTRY_COMPARE(Calls(), QStringLiteral("MessageReceived(); Play(,); MessageReceived(); NextSong(,2)"));
    }

    void aDatagramThatIsNoMessageIsReportedAndTheServerServesOn()
    {
        const auto server = Server();
        const CapturedStream errors(std::cerr);
        // A well-formed bundle: the two words 0 and 1 form the 8-byte time tag, and 16 is the size
        // of the message inside, 12 bytes of address and 4 of type tags. Its Play must not appear
        // in the log.
        SendTo(server->Port(), Str("#bundle") + Int(0) + Int(1) + Int(16) + Str("/vell/play") + Str(","));
        SendTo(server->Port(), {});
        SendTo(server->Port(), Str("/vell/stop"));
        // The valid message was sent last. Once it is dispatched, the two before it have been
        // handled, so their errors can be compared without waiting.
        QTRY_COMPARE(Calls(), QStringLiteral("MessageReceived(); Stop(,); StopAllSfx()"));
        QCOMPARE(QString::fromStdString(errors.Text()),
                 QStringLiteral("OSC Bundle detected. OSC Bundles unsupported at this time.\n"
                                "OSC string is larger than buffer during read of null terminator.\n"));
    }

    // Whatever a sink throws stays in the server's slot.
    void anythingASinkThrowsIsCaught()
    {
        OscServer server(0, std::make_unique<ForeignThrowingSink>());
        const CapturedStream errors(std::cerr);
        SendTo(server.Port(), Str("/vell/play"));
        QTRY_COMPARE(QString::fromStdString(errors.Text()),
                     QStringLiteral("Unknown error while reading an OSC datagram.\n"));
    }

    void aPortIsBoundByOneServerOnly()
    {
        // Stands before the first server, because opening the port already writes a line.
        const CapturedStream output(std::cout);
        auto first = Server();
        const uint16_t port = first->Port();
        QVERIFY(port != 0);
        QVERIFY(vell::osc::IsOwnListenPort(port));
        const std::string prefix = "Unable to bind to OSC server port " + std::to_string(port) + ": ";
        try {
            Server(port);
            QFAIL("the second server bound the port");
        } catch (const std::runtime_error& e) {
            // The text after the prefix comes from the system and differs between platforms, so it
            // is only required not to be empty.
            QVERIFY2(std::string(e.what()).rfind(prefix, 0) == 0, e.what());
            QVERIFY(std::string(e.what()).size() > prefix.size());
        }
        // A constructor that fails must not withdraw the port from the record that the first
        // server made.
        QVERIFY2(vell::osc::IsOwnListenPort(port), "the failed server took nothing");
        first.reset();
        QVERIFY(!vell::osc::IsOwnListenPort(port));
        // One opening and one closing line: the failed server wrote neither. arg() fills both
        // places of %1.
        QCOMPARE(QString::fromStdString(output.Text()),
                 QStringLiteral("****Opening port %1\n****Closing port %1\n").arg(port));
    }

    void aServerListensOnTheGivenPort()
    {
        const uint16_t port = FreeUdpPort();
        const auto server = Server(port);
        QCOMPARE(server->Port(), port);
        // The type-tag string is present but empty here, while other tests leave it out; both mean
        // no arguments.
        SendTo(port, Str("/vell/pause") + Str(","));
        QTRY_COMPARE(Calls(), QStringLiteral("MessageReceived(); Pause(,)"));
    }

    void theClientSendsOneMessagePerText()
    {
        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
        vell::osc::OscUdpClient client;
        // Blank text, no text and a null address are refused with false, not with an exception.
        QVERIFY(!client.Send(QStringLiteral("   "), QHostAddress::LocalHost, receiver.localPort()));
        QVERIFY(!client.Send(QString(), QHostAddress::LocalHost, receiver.localPort()));
        QVERIFY(!client.Send(QStringLiteral("/vell/play"), QHostAddress(), receiver.localPort()));
        // Larger than a UDP datagram can be: the write fails.
        QVERIFY(!client.Send(QString(70000, QLatin1Char('a')), QHostAddress::LocalHost, receiver.localPort()));
        // Sent after the refused ones: had one of those gone out, it would be the first to arrive
        // and the comparison below would fail.
        QVERIFY(client.Send(QStringLiteral("/vell/play"), QHostAddress::LocalHost, receiver.localPort()));

        QTRY_VERIFY(receiver.hasPendingDatagrams());
        // Sized from the waiting datagram, as readDatagram discards whatever does not fit.
        // readDatagram fills the bytes, so they need no initial value.
        QByteArray datagram(static_cast<qsizetype>(receiver.pendingDatagramSize()), Qt::Uninitialized);
        receiver.readDatagram(datagram.data(), datagram.size());
        QCOMPARE(datagram, ToPacket(Raw("/vell/play") + Bytes{0, 0} + Bytes{0x2C, 0, 0, 0}));
        // Gives a surplus datagram time to arrive before its absence is checked.
        QTest::qWait(100);
        QVERIFY2(!receiver.hasPendingDatagrams(), "only the one message arrived");
    }
};

QTEST_GUILESS_MAIN(OscTransportTest)
#include "OscTransportTest.moc"
