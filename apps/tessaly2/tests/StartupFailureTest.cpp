// Runs the program as a separate process on starts that must fail, and on the console
// options, each with a fresh data folder. Offscreen, a failed start shows no message box
// and ends at once.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The outcome of one finished process. The exit code is -1 after a crash, a value no test here
// expects, and the error output is decoded from UTF-8.
struct Run {
    int exitCode = -1;
    QString standardError;
};

// A file that cannot be opened reads as empty text, so a missing log shows up in the caller's
// first check of the contents.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class StartupFailureTest : public QObject {
    Q_OBJECT

private:
    // One temporary folder serves the whole test object. init() empties it between tests, and it
    // is deleted with the object.
    QTemporaryDir root_;

    QString Path(const QString& relative) const { return QDir(root_.path()).filePath(relative); }

    // Blocks until the process ends, so it suits only starts that are expected to end by
    // themselves. The working directory is the work folder, so a relative argument such as
    // "missing" means work/missing.
    Run Start(const QStringList& arguments, const QString& dataHome)
    {
        QProcess process;
        // Starts from the caller's environment and replaces only the two variables below, so the
        // program still finds its libraries and search paths.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_DATA_HOME", dataHome);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(Path("work"));
        process.start(TESSALY2_PROGRAM, arguments);
        if (!process.waitForFinished(60000))
            process.kill();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    // Qt Test calls this before each test function and each data row, so no log or folder from an
    // earlier row can satisfy a check.
    void init()
    {
        // This removes the root folder itself too. The mkpath below brings it back along with the
        // work folder, which has to exist before a process can start in it.
        QDir(root_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(Path("work")));
    }

    // Each message is looked for twice: after "Start-up failed: " in the error output and after
    // "Exception: " in the log, where a line break must follow it directly.
    void aFailedStartSaysWhyAndLeavesTheLog_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing show folder") << QStringList{"--show", "missing"}
                                             << "Cannot list folder \"" + Path("work/missing") +
                                                    "\": No such file or directory";
        QTest::newRow("empty show folder") << QStringList{"--show", "empty"} << "Cannot locate showdata file";
        QTest::newRow("show data only") << QStringList{"--show", "data-only"} << "Cannot locate change log file.";
        QTest::newRow("no folder after --show") << QStringList{"--show"} << "Missing folder after --show";
    }
    void aFailedStartSaysWhyAndLeavesTheLog()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Both folders are made for every row, whichever one the row names, because init() has
        // just emptied the root. QFile::copy does not overwrite, so it also relies on that.
        QVERIFY(QDir().mkpath(Path("work/empty")));
        QVERIFY(QDir().mkpath(Path("work/data-only")));
        QVERIFY(QFile::copy(QStringLiteral(DEMO_SHOW_FOLDER "/Demo Show.showdata"),
                            Path("work/data-only/Demo Show.showdata")));
        const QString log = Path("data/tessaly/vell_pm_error_log.txt");

        // Both runs share one data folder, so the second starts with the first one's log in place.
        // Appending would give two "Exception:" entries in the second pass and fail the count.
        for (int run = 1; run <= 2; ++run) {
            const Run result = Start(arguments, Path("data"));
            QCOMPARE(result.exitCode, 1);
            QVERIFY2(result.standardError.contains("Start-up failed: " + message), qPrintable(result.standardError));
            const QString text = ReadText(log);
            QVERIFY2(text.contains("Application: Tessaly\n"), qPrintable(text));
            QVERIFY(text.contains("Version: 2.5.0 - \n"));
            QVERIFY(text.contains("\tException: " + message + "\n"));
            // A later failure replaces the log.
            QCOMPARE(text.count("Exception:"), 1);
        }
    }

    void anUncreatableDataFolderLogsToTheWorkingDirectory()
    {
        // Opening for writing creates an empty regular file. No folder can be created below a
        // file, so using it as the data home makes the start fail even with no arguments.
        QFile file(Path("not-a-folder"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const Run result = Start({}, Path("not-a-folder"));
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.standardError.contains("Start-up failed: ") &&
                     result.standardError.contains("create_directories"),
                 qPrintable(result.standardError));
        const QString text = ReadText(Path("work/vell_pm_error_log.txt"));
        QVERIFY2(text.contains("Application: \n"), qPrintable(text));
        QVERIFY(text.contains("Version: 2.5.0 - \n"));
        QVERIFY(text.contains("create_directories"));
    }

    void theConsoleOptionsChangeNothing_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("-c") << "-c";
        QTest::newRow("--console") << "--console";
    }
    // Start() is not used because it waits for the end, while here a process that is still running
    // is the success.
    void theConsoleOptionsChangeNothing()
    {
        QFETCH(QString, option);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_DATA_HOME", Path("data"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(Path("work"));
        process.start(TESSALY2_PROGRAM, {option});
        QVERIFY(process.waitForStarted());
        // Running on the demo: still there after five seconds, with the demo copied.
        QVERIFY2(!process.waitForFinished(5000), process.readAllStandardError().constData());
        QVERIFY(QFile::exists(Path("data/tessaly/Demo Show/Demo Show.showdata")));
        process.kill();
        // Waits for the killed process to be gone before the QProcess is destroyed and the next
        // init() deletes its folders.
        process.waitForFinished();
    }
};

// The test itself needs no display, so it runs with a core application only.
QTEST_GUILESS_MAIN(StartupFailureTest)
#include "StartupFailureTest.moc"
