// "Export Event Log..." through the whole main window on a copy of the demo show, whose OSC
// settings listen on port 9123: the PDF is read back with the poppler tools, its first page
// and its network page are kept as images for a look, and every failure is one "Export
// Failed" dialog.
#include "MainControllerHarness.h"
#include "OscSettingsFile.h"
#include "PdfPages.h"
#include "ReportFixture.h"

#include "controllers/main/MusicalMainQml.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QQmlExtensionPlugin>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Drives the event log export through the window and judges the result from outside, by the PDF's
// text, page size and printed icons or by the dialog that appears. Before each test the log and
// OSC settings are prepared on disk, the window is opened, and further edits go to the running
// player. Most tests then export by URL through one helper that also flushes deferred deletions,
// while one goes through the real file dialog. The helpers in the unnamed namespace turn PDF
// coordinates into image pixels. The imports here link the static QML plugins into the program.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace {

using pdf_pages::PageLines;
using pdf_pages::PageText;
using pdf_pages::Run;
using pdf_pages::Word;

// Dialogs are looked up by this title, so a different wording in the window makes FailureText
// return an empty string.
constexpr char kExportFailed[] = "Export Failed";

QString ArtifactPath(const QString& name)
{
    return QDir(QStringLiteral(VELL_TEST_ARTIFACTS_DIR)).filePath(name);
}

// Page `page` at 80 dpi into the test artifacts as name.
bool SavePage(const QString& pdf, int page, const QString& name)
{
    // The folder may be missing on a first run; mkpath also succeeds when it is already there.
    QDir().mkpath(QStringLiteral(VELL_TEST_ARTIFACTS_DIR));
    return !pdf_pages::DrawPage(pdf, page, 80, ArtifactPath(name)).isNull();
}

// Where the report's icons stand on a page, in points, each with the type of its row: in
// an event row the cell between the row's number and its type name, and the cell after
// "Playback State:".
QList<std::pair<QString, QRectF>> IconCells(const QString& pdf, int page)
{
    QList<std::pair<QString, QRectF>> cells;
    // The cell spans the gap from the right edge of the number to the left edge of the type name,
    // and reaches 4 points above and 2 below the number's box.
    for (const QList<Word>& row : pdf_pages::EventRows(pdf, page))
        cells.append({row[1].text, QRectF(QPointF(row[0].box.right(), row[0].box.top() - 4),
                                          QPointF(row[1].box.left(), row[0].box.bottom() + 2))});
    for (const QList<Word>& line : PageLines(pdf, page)) {
        const qreal top = line.first().box.top() - 4;
        const qreal bottom = line.first().box.bottom() + 2;
        // The loop stops one word early because it looks at pairs; a line of one word is passed
        // over. The cell after the label is 24 points wide.
        for (qsizetype at = 0; at + 1 < line.size(); ++at)
            if (line[at].text == QLatin1String("Playback") && line[at + 1].text == QLatin1String("State:"))
                cells.append({QStringLiteral("Playback State"),
                              QRectF(QPointF(line[at + 1].box.right(), top),
                                     QPointF(line[at + 1].box.right() + 24, bottom))});
    }
    return cells;
}

// Pixels of the image inside the rectangle (in points) darker than luminance 128.
int DarkPixels(const QImage& image, const QRectF& points)
{
    // A point is 1/72 inch, so 72 points become 80 pixels. The 80 must match the resolution used
    // in SavePage, or the wrong part of the picture is counted.
    const qreal scale = 80.0 / 72.0;
    // The rectangle is rounded outwards to whole pixels and clipped to the image, so no pixel
    // outside is read. A cell wholly off the page gives an empty rectangle and a count of 0.
    const QRect pixels = QRectF(points.topLeft() * scale, points.bottomRight() * scale).toAlignedRect() & image.rect();
    int dark = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

} // namespace

// Each test has its own harness, so edits, dialogs and the export manager of one test do not reach
// the next.
class MainWindowExportTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainControllerHarness> harness_;
    // This folder is shared by the tests of a run, so each test that exports into it uses its own
    // file name.
    QTemporaryDir target_;

    void ExportTo(const QUrl& url)
    {
        // The window is called by method name, so a renamed method shows up only at run time. A
        // failed QVERIFY here leaves just this helper, and the calling test goes on.
        QVERIFY(QMetaObject::invokeMethod(harness_->Window(), "exportChangelogClicked", Q_ARG(QUrl, url)));
        // Objects released with deleteLater would otherwise wait for an event loop; they are
        // destroyed here so that the checks that follow see the final state.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The one "Export Failed" dialog and its text.
    QString FailureText()
    {
        const std::vector<QWindow*> dialogs = MainControllerHarness::DialogsTitled(QLatin1String(kExportFailed));
        // No dialog and several dialogs both give an empty string, so a matching text also proves
        // that there was exactly one.
        return dialogs.size() == 1 ? dialogs[0]->property("text").toString() : QString();
    }

private slots:
    void init()
    {
        harness_ = std::make_unique<MainControllerHarness>();
        harness_->product.showRehearsalNotice = false;
        // The log and the settings are changed before the window opens, so that they are there
        // when the show is loaded. The report edits must come after Open, because they need the
        // player it made.
        harness_->show.EditChangeLog(DemoShowCopy::AddEditingEvents);
        WriteOscSettings(harness_->DataFolder(), false, 9123);
        harness_->Open();
        report_fixture::AddReportEdits(*harness_->product.last);
    }
    void cleanup() { harness_.reset(); }

    void theReportIsWrittenAndPausesPlayback()
    {
        QVERIFY(QMetaObject::invokeMethod(harness_->Window(), "play"));
        // Playback must really be running first, or the pause found after the export would prove
        // little.
        QTRY_VERIFY(harness_->product.last->GetIsPlaying());

        const QString pdf = target_.filePath(QStringLiteral("Export - report.pdf"));
        ExportTo(QUrl::fromLocalFile(pdf));
        QVERIFY(MainControllerHarness::Dialogs().empty());
        QVERIFY(QFile::exists(pdf));
        QVERIFY(harness_->product.last->GetIsPaused());

        const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
        // 595 x 842 points is A4 in portrait.
        QVERIFY2(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts")).match(info).hasMatch(),
                 qPrintable(info));
        // Without a match the captured text is empty and converts to 0, which the next check
        // rejects.
        const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        QVERIFY(pages >= 2);

        QString text;
        int networkPage = 0;
        // Poppler counts pages from 1, so 0 can stand for not found. The last page with the
        // heading wins, so an earlier mention of it in the table of contents does no harm.
        for (int page = 1; page <= pages; ++page) {
            const QString pageText = PageText(pdf, page);
            if (pageText.contains(QStringLiteral("Network Paths")))
                networkPage = page;
            text += pageText;
        }
        // The song titles appear twice on purpose, first as entries in the table of contents and
        // then as section headings. Song 10 comes before song 2 in both. The name with < and &
        // must arrive as plain characters.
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
            // The search goes on behind the part just found: a 16-character title found at 100
            // moves the start to 116. That way a repeated title must really occur a second time.
            at = found + part.size();
        }

        // On paper every icon shows as plainly as the others: each icon cell, as printed at
        // 80 dpi, holds at least 45 pixels darker than the middle grey (a thin drawing holds
        // fewer than 40, the bold ones 50 to 70).
        QStringList faint;
        QSet<QString> kinds;
        for (int page = 1; page <= pages; ++page) {
            const QString name = QStringLiteral("report-p%1").arg(page);
            QVERIFY(SavePage(pdf, page, name));
            // The picture is read back from the saved file, so what is measured is the same image
            // that is kept for a look.
            const QImage picture(ArtifactPath(name + QStringLiteral(".png")));
            QVERIFY(!picture.isNull());
            for (const auto& [kind, cell] : IconCells(pdf, page)) {
                kinds.insert(kind);
                const int dark = DarkPixels(picture, cell);
                qInfo().noquote() << kind << "icon:" << dark << "dark pixels on page" << page;
                // Faint icons are collected, not failed at once, so one run names them all with
                // their places.
                if (dark < 45)
                    faint << QStringLiteral("%1: %2 dark pixels at %3, %4 pt on page %5")
                                 .arg(kind).arg(dark).arg(cell.left()).arg(cell.top()).arg(page);
            }
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));
        // Without this check a search that found no icon cells would pass, as the list of faint
        // icons would be empty too.
        for (const char* kind : {"Skip", "Cut", "Marker", "Osc", "Playback State"})
            QVERIFY2(kinds.contains(QLatin1String(kind)), kind);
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
        // The first file is removed so that finding it again proves the second export wrote it.
        QFile::remove(pdf);
        ExportTo(QUrl::fromLocalFile(pdf));
        // The old pointer is only compared and never followed, since its manager may be gone by
        // now.
        QVERIFY(harness_->Controller().GetExportManager() != first);
        QVERIFY(QFile::exists(pdf));
        QVERIFY(MainControllerHarness::Dialogs().empty());
    }

    void aFolderThatDoesNotExistIsOneDialog()
    {
        const QString pdf = target_.filePath(QStringLiteral("missing/report.pdf"));
        ExportTo(QUrl::fromLocalFile(pdf));
        // Only the beginning is compared; the reason after the colon is left open. The export must
        // not create the missing folder either.
        QVERIFY2(FailureText().startsWith(QStringLiteral("The event report could not be written to %1: ").arg(pdf)),
                 qPrintable(FailureText()));
        QVERIFY(!QFileInfo::exists(target_.filePath(QStringLiteral("missing"))));
    }

    void aFolderAtTheTargetStaysAndIsOneDialog()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        // A folder with the report's own name blocks the target. The test uses a separate
        // temporary folder so that the listing at the end shows only what this export left.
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
        // An empty file gives the dialog's list exactly one known entry.
        QFile earlier(QDir(home.path()).filePath(QStringLiteral("earlier.pdf")));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.close();
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        // With this variable set, the user's own folder settings could be read from there and name
        // a real documents folder; unset, the lookup falls back to the new home.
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
        // A null value means that the variable was not set before, and then it stays unset.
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
        // The folder model fills in the background, so the count is polled before the first entry
        // is read.
        QTRY_COMPARE(files->property("count").toInt(), 1);
        QVariant name;
        QVERIFY(QMetaObject::invokeMethod(files, "get", Q_RETURN_ARG(QVariant, name), Q_ARG(int, 0),
                                          Q_ARG(QString, QStringLiteral("fileName"))));
        QCOMPARE(name.toString(), QStringLiteral("earlier.pdf"));

        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* save = dialog->findChild<QQuickItem*>(QStringLiteral("saveButton"));
        QVERIFY(save);
        // The dialog is a window of its own, so the click is sent to it, at the button's centre in
        // that window's coordinates.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, save->mapToScene(save->boundingRect().center()).toPoint());
        QTRY_VERIFY(!dialog->isVisible());
        // This export does not go through ExportTo, so the deferred deletions are flushed here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(MainControllerHarness::Dialogs().empty());
        // The base name was set without an extension; the written file has .pdf added.
        QVERIFY(QFile::exists(QDir(home.path()).filePath(QStringLiteral("Export - home.pdf"))));
    }

    void aUrlThatIsNoLocalFileIsOneDialog()
    {
        ExportTo(QUrl(QStringLiteral("http://example.com/report.pdf")));
        // The whole message is compared, since it holds neither a path nor a system reason.
        QCOMPARE(FailureText(), QStringLiteral("The event report can only be written to a local file."));
    }
};

QTEST_MAIN(MainWindowExportTest)
#include "MainWindowExportTest.moc"
