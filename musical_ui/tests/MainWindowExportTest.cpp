// "Export Event Log..." through the whole main window on a copy of the demo show: the PDF
// is read back with the poppler tools, its first page and its network page are kept as
// images for a look, and every failure is one "Export Failed" dialog.
#include "MainControllerHarness.h"
#include "ReportFixture.h"

#include "musical_ui/controllers/MusicalMainQml.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlExtensionPlugin>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace {

constexpr char kExportFailed[] = "Export Failed";

// A poppler tool's standard output; empty when it fails.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PageText(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return Run(QStringLiteral("pdftotext"), {"-layout", "-f", number, "-l", number, pdf, "-"});
}

// Page `page` at 80 dpi into the test artifacts as name.
bool SavePage(const QString& pdf, int page, const QString& name)
{
    QDir().mkpath(QStringLiteral(VELL_TEST_ARTIFACTS_DIR));
    const QString base = QDir(QStringLiteral(VELL_TEST_ARTIFACTS_DIR)).filePath(name);
    const QString number = QString::number(page);
    Run(QStringLiteral("pdftoppm"), {"-png", "-r", "80", "-singlefile", "-f", number, "-l", number, pdf, base});
    return QFile::exists(base + QStringLiteral(".png"));
}

} // namespace

class MainWindowExportTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainControllerHarness> harness_;
    QTemporaryDir target_;

    void ExportTo(const QUrl& url)
    {
        QVERIFY(QMetaObject::invokeMethod(harness_->Window(), "exportChangelogClicked", Q_ARG(QUrl, url)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The one "Export Failed" dialog and its text.
    QString FailureText()
    {
        const std::vector<QWindow*> dialogs = MainControllerHarness::DialogsTitled(QLatin1String(kExportFailed));
        return dialogs.size() == 1 ? dialogs[0]->property("text").toString() : QString();
    }

private slots:
    void init()
    {
        harness_ = std::make_unique<MainControllerHarness>();
        harness_->product.showRehearsalNotice = false;
        harness_->show.EditChangeLog(DemoShowCopy::AddEditingEvents);
        harness_->Open();
        report_fixture::AddReportEdits(*harness_->product.last);
    }
    void cleanup() { harness_.reset(); }

    void theReportIsWrittenAndPausesPlayback()
    {
        QVERIFY(QMetaObject::invokeMethod(harness_->Window(), "play"));
        QTRY_VERIFY(harness_->product.last->GetIsPlaying());

        const QString pdf = target_.filePath(QStringLiteral("Export - report.pdf"));
        ExportTo(QUrl::fromLocalFile(pdf));
        QVERIFY(MainControllerHarness::Dialogs().empty());
        QVERIFY(QFile::exists(pdf));
        QVERIFY(harness_->product.last->GetIsPaused());

        const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts")).match(info).hasMatch(),
                 qPrintable(info));
        const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        QVERIFY(pages >= 2);

        QString text;
        int networkPage = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString pageText = PageText(pdf, page);
            if (pageText.contains(QStringLiteral("Network Paths")))
                networkPage = page;
            text += pageText;
        }
        const QStringList inOrder = {
            "Event Log Summary", "Show Name", "Demo Show", "Customer Name", "Demo Theatre", "License Id",
            "Version", "1.0", "Log Date", "Today's Date", "Table of Contents",
            "Song 1: Overture", "Song 10: Finale", "Song 2: Two Voices",
            "Song 1: Overture", "Playback State:", "A<B & C",
            "Song 10: Finale", "No events for this song", "Song 2: Two Voices",
            "Network Paths", "Osc Listening Port: 55037", "Lighting desk",
        };
        qsizetype at = 0;
        for (const QString& part : inOrder) {
            const qsizetype found = text.indexOf(part, at);
            QVERIFY2(found >= 0, qPrintable(part + QStringLiteral(" after ") + text.mid(at, 200)));
            at = found + part.size();
        }

        QVERIFY(SavePage(pdf, 1, QStringLiteral("report-p1")));
        QVERIFY(networkPage > 0);
        QVERIFY(SavePage(pdf, networkPage, QStringLiteral("report-networks")));
    }

    void aSecondExportReplacesTheFirst()
    {
        QVERIFY(!harness_->Controller().GetExportManager());
        const QString pdf = target_.filePath(QStringLiteral("again.pdf"));
        ExportTo(QUrl::fromLocalFile(pdf));
        const vell::qt::ExportManager* first = harness_->Controller().GetExportManager();
        QVERIFY(first);
        QFile::remove(pdf);
        ExportTo(QUrl::fromLocalFile(pdf));
        QVERIFY(harness_->Controller().GetExportManager() != first);
        QVERIFY(QFile::exists(pdf));
        QVERIFY(MainControllerHarness::Dialogs().empty());
    }

    void aFolderThatDoesNotExistIsOneDialog()
    {
        const QString pdf = target_.filePath(QStringLiteral("missing/report.pdf"));
        ExportTo(QUrl::fromLocalFile(pdf));
        QVERIFY2(FailureText().startsWith(QStringLiteral("The event report could not be written to %1: ").arg(pdf)),
                 qPrintable(FailureText()));
        QVERIFY(!QFileInfo::exists(target_.filePath(QStringLiteral("missing"))));
    }

    void aFolderAtTheTargetStaysAndIsOneDialog()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        QVERIFY(QDir().mkpath(pdf));
        ExportTo(QUrl::fromLocalFile(pdf));
        QVERIFY2(FailureText().startsWith(QStringLiteral("The event report could not be written to %1: ").arg(pdf)),
                 qPrintable(FailureText()));
        QVERIFY(QFileInfo(pdf).isDir());
        QVERIFY(QDir(pdf).isEmpty());
        // No temporary file of the writer is left beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("report.pdf")});
    }

    void aUrlThatIsNoLocalFileIsOneDialog()
    {
        ExportTo(QUrl(QStringLiteral("http://example.com/report.pdf")));
        QCOMPARE(FailureText(), QStringLiteral("The event report can only be written to a local file."));
    }
};

QTEST_MAIN(MainWindowExportTest)
#include "MainWindowExportTest.moc"
