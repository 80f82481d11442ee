// Runs the program on the demo with the start-up trace asked for, as a separate process
// with a fresh data folder: every phase of the start is named with its time, in order.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class StartupTraceTest : public QObject {
    Q_OBJECT

private:
    // The data folder below it does not exist before the start, and the whole tree is deleted with
    // the test object.
    QTemporaryDir root_;

private slots:
    void theStartupTraceNamesEachPhase()
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_DATA_HOME", QDir(root_.path()).filePath("data"));
        environment.insert("VELL_STARTUP_TRACE", "1");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(root_.path());
        process.start(TESSALY2_PROGRAM, QStringList{});
        QVERIFY(process.waitForStarted());
        QString trace;
        // The macro evaluates its expression again and again until it holds. Each read takes only
        // the output that is new since the last one, so the pieces are added up in trace, and a
        // phase name split over two reads is still found.
        QTRY_VERIFY_WITH_TIMEOUT((trace += QString::fromUtf8(process.readAllStandardError())).contains("first frame"),
                                 60000);
        process.kill();
        process.waitForFinished();
        // The order matters: each phase is searched for only after the end of the one before it.
        const QStringList phases{"launch", "renderer chosen: no screen", "application and QML engine",
                                 "show located", "main window QML loaded",
                                 "show opened: show data, change log (the sound font loads once the window shows)", "first song loaded",
                                 "controllers built", "event loop", "first frame"};
        qsizetype at = 0;
        for (const QString& phase : phases) {
            // Matches a line such as "startup:   12 ms (+3) launch", with any padding before the
            // time. The phase is escaped because one of them contains parentheses, which would
            // otherwise form a group and not match the literal text.
            const QRegularExpression line("startup: +\\d+ ms \\(\\+\\d+\\) " + QRegularExpression::escape(phase) + "\n");
            const QRegularExpressionMatch match = line.match(trace, at);
            QVERIFY2(match.hasMatch(), qPrintable(phase + " is missing or out of order in:\n" + trace));
            // Moving past the match enforces the order: a phase printed earlier than its
            // predecessor is no longer found and fails the check above.
            at = match.capturedEnd();
        }
    }
};

QTEST_GUILESS_MAIN(StartupTraceTest)
#include "StartupTraceTest.moc"
