// liblo's own tools as the peers: oscsend drives the server, oscdump reads what the
// client sends.
#include "CapturedStream.h"
#include "FreeUdpPort.h"
#include "RecordingSink.h"

#include "vell_osc/OscServer.h"
#include "vell_osc/OscUdpClient.h"

#include <QProcess>
#include <QStringList>
#include <QTest>

#include <memory>
#include <string>

using namespace osc_test;

// QTest runs each private slot as a test. Both need liblo's command-line tools to be found through
// the PATH.
class OscPeerTest : public QObject {
    Q_OBJECT

private slots:
    void oscsendDrivesTheServer()
    {
        // Shared with the sink, which the server owns, so that the test can read and clear it.
        auto log = std::make_shared<CallLog>();
        vell::osc::OscServer server(FreeUdpPort(), std::make_unique<RecordingSink>(log));
        const CapturedStream errors(std::cerr);
        // The arguments follow oscsend's order: path, type tags, then one value for each tag. -6
        // with tag i and 2.0 with tag f give the factor 10^(-6/20), about 0.501, over 2 seconds as
        // recorded in FadeTo.
        const struct {
            QStringList arguments;
            const char* calls;
        } rows[] = {
            {{"/vell/play"}, "MessageReceived(); Play(,)"},
            {{"/vell/song/12/play"}, "MessageReceived(); Play(,12)"},
            {{"/vell/fadeto", "if", "-6", "2.0"}, "MessageReceived(); FadeTo(,,2.000,0.501,false)"},
            {{"/vell/volume", "f", "-20"}, "MessageReceived(); SetVolume(0.100)"},
            {{"/vell/playheadback", "i", "960"}, "MessageReceived(); PlayheadBack(,,960)"},
            {{"/vell/show/my_show__2/stop"}, "MessageReceived(); Stop(my_show__2,); StopAllSfx()"},
            {{"/vell/event/E7/go"}, "MessageReceived(); AdvanceEvent(,,E7)"},
        };
        for (const auto& row : rows) {
            // The comparison below is with the whole log, so the calls of the row before must be
            // gone.
            log->clear();
            QCOMPARE(QProcess::execute(QStringLiteral("oscsend"),
                                       QStringList{QStringLiteral("127.0.0.1"), QString::number(server.Port())} +
                                           row.arguments),
                     0);
            // oscsend has exited by now, but its datagram may still wait to be read. The macro
            // keeps processing events and comparing until the calls match or its time runs out.
            QTRY_COMPARE(QString::fromStdString(Joined(*log)), QString::fromLatin1(row.calls));
        }

        log->clear();
        QCOMPARE(QProcess::execute(QStringLiteral("oscsend"), {QStringLiteral("127.0.0.1"),
                                                               QString::number(server.Port()),
                                                               QStringLiteral("/vell/play"), QStringLiteral("T")}),
                 0);
        // Waiting for the error first shows that the datagram was handled; an empty log alone
        // would also be seen before it arrived. The whole captured text is compared, so the rows
        // above must have written no error either.
        QTRY_COMPARE(QString::fromStdString(errors.Text()), QStringLiteral("Unsupported or unknown OSC Type.\n"));
        QVERIFY(log->empty());
    }

    void oscdumpReadsWhatTheClientSends()
    {
        const uint16_t port = FreeUdpPort();
        QProcess dump;
        // With -L oscdump flushes after each line although its output is a pipe; otherwise the
        // lines could stay in its buffer.
        dump.start(QStringLiteral("oscdump"), {QStringLiteral("-L"), QString::number(port)});
        QVERIFY(dump.waitForStarted());
        vell::osc::OscUdpClient client;

        // Until oscdump has bound its port, what is sent is lost: a probe is sent until
        // one arrives. Whatever follows the last probe then arrives in order.
        QString output;
        // At most 50 waits of 100 ms, so about five seconds. Several probes may arrive, because
        // those sent while waiting for the output to appear count too.
        for (int tries = 0; tries < 50 && !output.contains(QLatin1String("/probe")); ++tries) {
            QVERIFY(client.Send(QStringLiteral("/probe"), QHostAddress::LocalHost, port));
            dump.waitForReadyRead(100);
            output += QString::fromUtf8(dump.readAllStandardOutput());
        }
        QVERIFY2(output.contains(QLatin1String("/probe")), "oscdump never received");

        const char* texts[] = {"/vell/stop", "/cue/1/go 5 2.5 \"two words\"", "/vell/volume -6", "/x \"\" 2.5"};
        for (const char* text : texts)
            QVERIFY(client.Send(QString::fromUtf8(text), QHostAddress::LocalHost, port));
        // The line without arguments ends in a space, since oscdump puts one between the path and
        // the empty list of types.
        const QStringList expected{
            QStringLiteral("/vell/stop "),
            QStringLiteral("/cue/1/go ifs 5 2.500000 \"two words\""),
            QStringLiteral("/vell/volume i -6"),
            QStringLiteral("/x sf \"\" 2.500000"),
        };
        QStringList lines;
        // Rebuilds the lines from the whole output on each call, because a read can end in the
        // middle of a line. Everything up to the last leading probe is dropped: probe, probe,
        // /vell/stop leaves /vell/stop.
        const auto received = [&] {
            output += QString::fromUtf8(dump.readAllStandardOutput());
            lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            while (!lines.isEmpty() && !lines.first().contains(QLatin1String("/probe")))
                lines.removeFirst();
            // Stops with the last probe in front; the step after the loop removes that one.
            while (lines.size() > 1 && lines[1].contains(QLatin1String("/probe")))
                lines.removeFirst();
            if (!lines.isEmpty())
                lines.removeFirst();
            // The final newline shows that the last line is complete.
            return output.endsWith(QLatin1Char('\n')) && lines.size() >= expected.size();
        };
        QTRY_VERIFY_WITH_TIMEOUT(received(), 5000);
        // oscdump runs until it is stopped. Waiting for its end lets the reads below collect what
        // was left in the pipes.
        dump.kill();
        dump.waitForFinished();
        output += QString::fromUtf8(dump.readAllStandardOutput());
        const QString errors = QString::fromUtf8(dump.readAllStandardError());

        // received() accepts more lines than expected, so the exact number is checked here.
        // QCOMPARE leaves the test on a mismatch, which also keeps the indexing below in range.
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            // Each line starts with oscdump's time stamp.
            const QString line = lines[i].section(QLatin1Char(' '), 1);
            QCOMPARE(line, expected[i]);
        }
        QVERIFY2(!output.contains(QLatin1String("liblo server error")), qPrintable(output));
        QVERIFY2(!errors.contains(QLatin1String("liblo server error")), qPrintable(errors));
    }
};

QTEST_GUILESS_MAIN(OscPeerTest)
#include "OscPeerTest.moc"
