// "Export Event Log..." through the whole main window on a copy of the demo show, whose OSC
// settings listen on port 9123: the PDF is read back with the poppler tools, its first page
// and its network page are kept as images for a look, and every failure is one "Export
// Failed" dialog.
#include "MainControllerHarness.h"
#include "OscSettingsFile.h"
#include "ReportFixture.h"

#include "musical_ui/controllers/MusicalMainQml.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QQmlExtensionPlugin>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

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

QString ArtifactPath(const QString& name)
{
    return QDir(QStringLiteral(VELL_TEST_ARTIFACTS_DIR)).filePath(name);
}

// Page `page` at 80 dpi into the test artifacts as name.
bool SavePage(const QString& pdf, int page, const QString& name)
{
    QDir().mkpath(QStringLiteral(VELL_TEST_ARTIFACTS_DIR));
    const QString base = ArtifactPath(name);
    const QString number = QString::number(page);
    Run(QStringLiteral("pdftoppm"), {"-png", "-r", "80", "-singlefile", "-f", number, "-l", number, pdf, base});
    return QFile::exists(base + QStringLiteral(".png"));
}

struct Word {
    QRectF box; // in points
    QString text;
};

// The words of a page with their boxes, one line of words per list, top to bottom.
QList<QList<Word>> PageLines(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    const QString xhtml = Run(QStringLiteral("pdftotext"), {"-bbox", "-f", number, "-l", number, pdf, "-"});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<QList<Word>> lines;
    for (auto match = word.globalMatch(xhtml); match.hasNext();) {
        const auto found = match.next();
        const QPointF topLeft(found.captured(1).toDouble(), found.captured(2).toDouble());
        const QPointF bottomRight(found.captured(3).toDouble(), found.captured(4).toDouble());
        const Word next{QRectF(topLeft, bottomRight), found.captured(5)};
        if (lines.isEmpty() || std::abs(lines.last().first().box.top() - next.box.top()) > 1.5)
            lines.append(QList<Word>());
        lines.last().append(next);
    }
    return lines;
}

// Where the report's icons stand on a page, in points: in an event row the cell between
// the row's number and its type name, and the cell after "Playback State:".
QList<QRectF> IconCells(const QString& pdf, int page)
{
    static const QStringList types = {"Vamp", "Repeat", "Cut",  "Transpose", "Scale",
                                      "Marker", "Click", "Skip", "Caesura",  "Osc"};
    QList<QRectF> cells;
    for (const QList<Word>& line : PageLines(pdf, page)) {
        const qreal top = line.first().box.top() - 4;
        const qreal bottom = line.first().box.bottom() + 2;
        bool isNumber = false;
        line.first().text.toInt(&isNumber);
        if (line.size() >= 2 && isNumber && types.contains(line[1].text))
            cells.append(QRectF(QPointF(line[0].box.right(), top), QPointF(line[1].box.left(), bottom)));
        for (qsizetype at = 0; at + 1 < line.size(); ++at)
            if (line[at].text == QLatin1String("Playback") && line[at + 1].text == QLatin1String("State:"))
                cells.append(QRectF(QPointF(line[at + 1].box.right(), top), QPointF(line[at + 1].box.right() + 24, bottom)));
    }
    return cells;
}

// Pixels of the image inside the rectangle (in points) darker than luminance 128.
int DarkPixels(const QImage& image, const QRectF& points)
{
    const qreal scale = 80.0 / 72.0;
    const QRect pixels = QRectF(points.topLeft() * scale, points.bottomRight() * scale).toAlignedRect() & image.rect();
    int dark = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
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
        WriteOscSettings(harness_->DataFolder(), false, 9123);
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
            "Network Paths", "Osc Listening Port: 9123", "Lighting desk",
        };
        qsizetype at = 0;
        for (const QString& part : inOrder) {
            const qsizetype found = text.indexOf(part, at);
            QVERIFY2(found >= 0, qPrintable(part + QStringLiteral(" after ") + text.mid(at, 200)));
            at = found + part.size();
        }

        QVERIFY(SavePage(pdf, 1, QStringLiteral("report-p1")));
        // On paper every icon shows: each icon cell of the first page, as printed at 80 dpi,
        // holds at least 40 pixels darker than the middle grey.
        const QImage first(ArtifactPath(QStringLiteral("report-p1.png")));
        QVERIFY(!first.isNull());
        const QList<QRectF> cells = IconCells(pdf, 1);
        QVERIFY2(cells.size() >= 5, qPrintable(QString::number(cells.size())));
        QStringList faint;
        for (const QRectF& cell : cells) {
            const int dark = DarkPixels(first, cell);
            if (dark < 40)
                faint << QStringLiteral("%1 dark pixels at %2, %3 pt").arg(dark).arg(cell.left()).arg(cell.top());
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));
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

    // A user without a documents folder: the dialog opens in the home folder, lists it,
    // names it, and the report is written there.
    void withoutDocumentsTheDialogSavesInTheHomeFolder()
    {
        QTemporaryDir home;
        QFile earlier(QDir(home.path()).filePath(QStringLiteral("earlier.pdf")));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.close();
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        QObject* window = harness_->Window();
        window->setProperty(vell::qt::musical_main::kExportBaseName, QStringLiteral("Export - home"));
        auto* action = window->findChild<QObject*>(QStringLiteral("exportEventLogAction"));
        QVERIFY(action);
        QVERIFY(QMetaObject::invokeMethod(action, "trigger"));
        auto* dialog = window->findChild<QQuickWindow*>(QStringLiteral("exportDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        qputenv("HOME", oldHome);
        if (!oldConfig.isNull())
            qputenv("XDG_CONFIG_HOME", oldConfig);

        auto* label = dialog->findChild<QObject*>(QStringLiteral("folderLabel"));
        QVERIFY(label);
        QCOMPARE(label->property("text").toString(), home.path());
        auto* list = dialog->findChild<QObject*>(QStringLiteral("fileList"));
        QVERIFY(list);
        QObject* files = list->property("model").value<QObject*>();
        QVERIFY(files);
        QCOMPARE(files->property("folder").toUrl(), QUrl::fromLocalFile(home.path()));
        QTRY_COMPARE(files->property("count").toInt(), 1);
        QVariant name;
        QVERIFY(QMetaObject::invokeMethod(files, "get", Q_RETURN_ARG(QVariant, name), Q_ARG(int, 0),
                                          Q_ARG(QString, QStringLiteral("fileName"))));
        QCOMPARE(name.toString(), QStringLiteral("earlier.pdf"));

        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* save = dialog->findChild<QQuickItem*>(QStringLiteral("saveButton"));
        QVERIFY(save);
        QTest::mouseClick(dialog, Qt::LeftButton, {}, save->mapToScene(save->boundingRect().center()).toPoint());
        QTRY_VERIFY(!dialog->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(MainControllerHarness::Dialogs().empty());
        QVERIFY(QFile::exists(QDir(home.path()).filePath(QStringLiteral("Export - home.pdf"))));
    }

    void aUrlThatIsNoLocalFileIsOneDialog()
    {
        ExportTo(QUrl(QStringLiteral("http://example.com/report.pdf")));
        QCOMPARE(FailureText(), QStringLiteral("The event report can only be written to a local file."));
    }
};

QTEST_MAIN(MainWindowExportTest)
#include "MainWindowExportTest.moc"
