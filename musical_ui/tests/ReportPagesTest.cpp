// The event report on its A4 pages: the demo show's report, with markers added to song
// "1" until its table runs over several pages, printed in-process and read back with the
// poppler tools, in each font "Arial" may resolve to. What the report's HTML holds is read
// from the same HTML laid out as one long page, which no page break touches.
#include "ArialFonts.h"
#include "DemoShowCopy.h"
#include "PdfPages.h"

#include "harness/HeadlessInterface.h"
#include "musical_ui/ShowManager.h"
#include "controllers/report/ExportManager.h"
#include "controllers/report/PageSlicer.h"
#include "controllers/report/ReportHtml.h"
#include "controllers/report/TableRows.h"

#include "vell_core/Marker.h"
#include "vell_core/Osc.h"

#include <QSet>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using vell::qt::ReportEvent;
using vell::qt::ReportInput;

namespace {

// The heads of the report's two kinds of table, as their text reads without spaces: a
// table split at a page break repeats its head on the next page.
const QStringList kTableHeads = {QStringLiteral("#TypeInOutValue"), QStringLiteral("#NameModeIPAddressPort")};

// The printed band of an A4 page with margins of 0.75 inch, in points: what lies outside
// it is cut off.
constexpr qreal kPrintLeft = 54;
constexpr qreal kPrintRight = 595 - 54;
// An A4 page, in points and in the report's own units alike.
constexpr qreal kPageWidth = 595;
constexpr qreal kPageHeight = 842;
// How far above the bottom margin a page may end in the band case, in the report's units:
// Qt's own page layout, once used to print the report, began the page after next where a
// forced page break followed a table that ended this close to the margin.
constexpr qreal kBand = 3;

QString WithoutSpaces(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[\\s\\x{FFFC}]")));
    return text;
}

// Values of about 80 and 140 characters: names typed long, and an OSC address without a
// space, which can only wrap inside its words.
const std::string kName80 = "Trap door opens under the bridge while the chorus crosses upstage left, slowly";
const std::string kName140 = "Follow spot picks up the ghost at the top of the stairs for the second verse of the "
                             "reprise, then fades as the lights rise on the ballroom";
const std::string kLongAddress = "/stage/lighting/desk/main/cuelist/act-one/scene-four/cue-forty-two/go-with-fade";

// The page texts of a PDF, in the order its drawing writes them.
QStringList PageTexts(const QString& pdf)
{
    QStringList pages = pdf_pages::Run(QStringLiteral("pdftotext"), {"-raw", pdf, "-"}).split(QLatin1Char('\f'));
    // Each page ends with a form feed: nothing follows the last one.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

class ReportPagesTest : public QObject {
    Q_OBJECT

    DemoShowCopy show_;
    QTemporaryDir folder_;
    QQmlEngine engine_;
    std::shared_ptr<HeadlessInterface> player_;
    ReportInput demo_;

    // The demo show's report with count markers added to song "1", one on each beat from
    // the song's start, named by name.
    ReportInput WithMarkers(int count, const std::function<std::string(int)>& name) const
    {
        ReportInput input = demo_;
        for (int i = 0; i < count; ++i)
            Add(input, 0, CL::Marker(480u * static_cast<uint32_t>(i), name(i)));
        return input;
    }

    // Adds the event to the songIndex-th song of the input, at its tick.
    void Add(ReportInput& input, std::size_t songIndex, const cmn::VellEvent& event) const
    {
        vell::qt::ReportSong& song = input.songs.at(songIndex);
        const QString at = QString::fromStdString(player_->GetBarString(song.number.toStdString(), event.abs_time()));
        song.events.push_back(ReportEvent{event, at, at, 0, 0});
    }

    static vell::qt::ExportManager Exporter()
    {
        return vell::qt::ExportManager(nullptr, nullptr, 0, {}, {}, QStringLiteral("Tessaly"), {}, {});
    }

    // Prints the report to name.pdf and checks its pages; what is wrong, or nothing.
    QString PrintAndCheck(const ReportInput& input, const QString& name)
    {
        return PrintAndCheck(vell::qt::BuildReportHtml(input), input, name);
    }
    QString PrintAndCheck(const QString& html, const ReportInput& input, const QString& name)
    {
        const QString pdf = folder_.filePath(name + QStringLiteral(".pdf"));
        Exporter().RenderPdf(html, pdf);
        const QString failure = Check(html, PageTexts(pdf), input);
        return failure.isEmpty() ? failure : name + QStringLiteral(": ") + failure;
    }

    static std::string MarkerName(int i) { return "Added " + std::to_string(i + 1); }

    // The report's HTML with a filler line before song "1": an icon of that height.
    static QString FilledHtml(const ReportInput& input, int filler)
    {
        QString html = vell::qt::BuildReportHtml(input);
        const qsizetype song = html.indexOf(QStringLiteral("<div id='song_1'"));
        html.insert(song, QStringLiteral("<p style='margin:0'><img src='icon-marker' width='12' height='%1'/></p>")
                              .arg(filler));
        return html;
    }

    // Where song "1"'s table ends in the report with count markers and a filler of that
    // height, as the export lays it out, and how far down the first page's text may go.
    struct PageEnd {
        qreal table = 0;
        qreal room = 0;
    };
    PageEnd TableEnd(int count, int filler) const
    {
        QTextDocument document;
        Exporter().LayOut(document, FilledHtml(WithMarkers(count, MarkerName), filler), kPageWidth);
        PageEnd end;
        for (QTextFrame* frame : document.rootFrame()->childFrames())
            if (auto* table = qobject_cast<QTextTable*>(frame); table && table->format().headerRowCount() > 0) {
                const vell::qt::TableRows rows(document, *table);
                end.table = rows.EndAfter(rows.Count() - 1);
                break;
            }
        const QTextFrameFormat root = document.rootFrame()->frameFormat();
        end.room = vell::qt::PageSlicer::Slice(document, kPageHeight, vell::qt::DocumentTableRows(document)).front().top + kPageHeight - root.topMargin() -
                   root.bottomMargin();
        return end;
    }

    // One row per font "Arial" may resolve to, or only the one ARIAL_FONT names (CTest runs
    // each in a process of its own); each test case makes it the one it uses.
    static void FontRows()
    {
        QTest::addColumn<int>("font");
        const QString only = qEnvironmentVariable("ARIAL_FONT");
        bool named = false;
        for (int font = 0; font < int(std::size(arial_fonts::kFonts)); ++font)
            if (only.isEmpty() || only == QLatin1String(arial_fonts::kFonts[font].family)) {
                QTest::newRow(arial_fonts::kFonts[font].family) << font;
                named = true;
            }
        // A name that is none of them runs nothing, and fails for it.
        if (!named)
            QTest::newRow(qPrintable(only)) << -1;
    }
    // Makes the font of that row the one "Arial" resolves to; what is wrong, or nothing.
    static QString UseFont(int font)
    {
        if (font < 0)
            return QStringLiteral("ARIAL_FONT names none of the fonts");
        return arial_fonts::UseForArial(arial_fonts::kFonts[font]);
    }

    // The lines of song "1"'s table, from its first row to the heading of the next song,
    // over as many pages as they take.
    static QList<QList<pdf_pages::Word>> SongOneLines(const QString& pdf)
    {
        QList<QList<pdf_pages::Word>> lines;
        for (int page = 1; page <= pdf_pages::PageCount(pdf); ++page)
            for (const QList<pdf_pages::Word>& line : pdf_pages::PageLines(pdf, page)) {
                QStringList words;
                for (const pdf_pages::Word& word : line)
                    words << word.text;
                if (words.join(QLatin1Char(' ')) == QLatin1String("Song 10: Finale") && !lines.isEmpty())
                    return lines;
                if (!lines.isEmpty() || (pdf_pages::IsEventRow(line) && line.first().text == QLatin1String("1")))
                    lines.append(line);
            }
        return lines;
    }

    // Each failure on a line of its own: a sweep may find several.
    static void ExpectNoFailures(QStringList failures)
    {
        failures.removeAll(QString());
        for (const QString& failure : failures)
            qWarning().noquote() << failure;
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 exports failed").arg(failures.size())));
    }

    // What is wrong with the pages of the report of that HTML; empty when nothing is.
    static QString Check(const QString& html, const QStringList& pages, const ReportInput& input)
    {
        if (pages.isEmpty())
            return QStringLiteral("no pages");
        for (qsizetype page = 0; page < pages.size(); ++page)
            if (pages[page].trimmed().isEmpty())
                return QStringLiteral("page %1 of %2 is blank").arg(page + 1).arg(pages.size());

        // Every text of the HTML, once and in order; a table's head may come again where
        // the table goes on.
        QTextDocument whole;
        whole.setHtml(html);
        QString expected = WithoutSpaces(whole.toPlainText());
        QString printed = WithoutSpaces(pages.join(QString()));
        for (const QString& head : kTableHeads) {
            if (printed.count(head) < expected.count(head))
                return QStringLiteral("a table lost its head %1").arg(head);
            expected.remove(head);
            printed.remove(head);
        }
        if (printed != expected) {
            qsizetype at = 0;
            while (at < printed.size() && at < expected.size() && printed[at] == expected[at])
                ++at;
            return QStringLiteral("the text differs after \"%1\": the HTML goes on \"%2\", the PDF \"%3\"")
                .arg(expected.mid(std::max<qsizetype>(0, at - 60), std::min<qsizetype>(at, 60)),
                     expected.mid(at, 60), printed.mid(at, 60));
        }
        return HeadingLeftAlone(pages, input);
    }

    // Which section heading stands on a page without the first row of its table (or its
    // "No events..." line); empty when none does.
    static QString HeadingLeftAlone(const QStringList& pages, const ReportInput& input)
    {
        QStringList headings;
        for (const vell::qt::ReportSong& song : input.songs)
            headings << (song.name.isEmpty() ? QStringLiteral("Song %1").arg(song.number)
                                             : QStringLiteral("Song %1: %2").arg(song.number, song.name));
        headings << QStringLiteral("Network Paths");
        static const QRegularExpression firstRow(QStringLiteral("^1 \\S"));
        // The table of contents names the songs first; the sections come after it.
        QSet<QString> listed;
        for (qsizetype page = 0; page < pages.size(); ++page) {
            const QStringList lines = pages[page].split(QLatin1Char('\n'));
            for (qsizetype at = 0; at < lines.size(); ++at) {
                const QString heading = lines[at].trimmed();
                if (!headings.contains(heading))
                    continue;
                if (heading.startsWith(QLatin1String("Song")) && !listed.contains(heading)) {
                    listed.insert(heading);
                    continue;
                }
                bool kept = false;
                for (qsizetype next = at + 1; next < lines.size() && !kept; ++next) {
                    const QString line = lines[next].trimmed();
                    if (headings.contains(line))
                        break;
                    kept = firstRow.match(line).hasMatch() || line == QLatin1String("No events for this song") ||
                           line == QLatin1String("No networks defined");
                }
                if (!kept)
                    return QStringLiteral("\"%1\" ends page %2 without its first row").arg(heading).arg(page + 1);
            }
        }
        return {};
    }

public:
    // Before the application is made, which reads the machine's fonts at its first text.
    static void initMain() { arial_fonts::HideMachineFonts(); }

private slots:
    void initTestCase()
    {
        player_ = std::make_shared<HeadlessInterface>(show_.Folder().toStdString(), folder_.path().toStdString());
        auto manager = std::make_shared<vell::ShowManager>(player_, &engine_);
        vell::qt::ExportManager exporter(manager, player_, 55037, QStringLiteral("Demo Show"),
                                         QUrl::fromLocalFile(folder_.filePath(QStringLiteral("report.pdf"))),
                                         QStringLiteral("Tessaly"), QStringLiteral("Demo Theatre"),
                                         QStringLiteral("demo-show"));
        demo_ = exporter.CollectInput();
        QCOMPARE(demo_.songs.front().number, QStringLiteral("1"));
    }

    // Song "1" grows from its own 6 rows to 70, a row at a time, so that each of its
    // table's page breaks, and each heading after it, falls at every place on its page:
    // every line of the report is printed once, in order, on pages that all hold text,
    // and no heading stands at a page's foot without its table.
    void everyLineIsPrintedOnceOnPagesWithText_data() { FontRows(); }
    void everyLineIsPrintedOnceOnPagesWithText()
    {
        QFETCH(int, font);
        const QString unusable = UseFont(font);
        QVERIFY2(unusable.isEmpty(), qPrintable(unusable));
        QStringList failures;
        for (int count = 0; count <= 64; ++count)
            failures << PrintAndCheck(WithMarkers(count, MarkerName),
                                      QStringLiteral("%1 markers").arg(count));
        ExpectNoFailures(failures);
    }

    // The same, four rows at a time, with long values among the rows: every fifth marker
    // has a name of about 80 characters, every seventh one of about 140, and song "2"
    // sends to a long address.
    void everyLineOfLongValuesIsPrinted_data() { FontRows(); }
    void everyLineOfLongValuesIsPrinted()
    {
        QFETCH(int, font);
        const QString unusable = UseFont(font);
        QVERIFY2(unusable.isEmpty(), qPrintable(unusable));
        QStringList failures;
        for (int count = 0; count <= 64; count += 4) {
            ReportInput input = WithMarkers(count, [](int i) {
                return i % 7 == 3 ? kName140 : i % 5 == 0 ? kName80 : MarkerName(i);
            });
            Add(input, 2, CL::Osc(3840, CL::OscProperties(kLongAddress, "lx")));
            failures << PrintAndCheck(input, QStringLiteral("%1 markers with long values").arg(count));
        }
        ExpectNoFailures(failures);
    }

    // A value longer than its column wraps inside it, right of the In and Out columns and
    // within the page, while the other cells of its row keep their texts whole on one line;
    // the values that fit stand on one line at the column's right edge, as before.
    void aLongValueWrapsInsideItsColumn_data() { FontRows(); }
    void aLongValueWrapsInsideItsColumn()
    {
        QFETCH(int, font);
        const QString unusable = UseFont(font);
        QVERIFY2(unusable.isEmpty(), qPrintable(unusable));
        ReportInput input = WithMarkers(6, [](int i) { return i == 1 ? kName80 : MarkerName(i); });
        Add(input, 0, CL::Marker(4800, kName140));
        Add(input, 0, CL::Osc(5280, CL::OscProperties(kLongAddress, "lx")));
        const QString failure = PrintAndCheck(input, QStringLiteral("long values"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString pdf = folder_.filePath(QStringLiteral("long values.pdf"));

        // Song "1"'s table, on the first page and, in a font whose rows are taller, the next.
        const QList<QList<pdf_pages::Word>> lines = SongOneLines(pdf);
        QList<QList<pdf_pages::Word>> rows;
        for (const QList<pdf_pages::Word>& line : lines)
            if (pdf_pages::IsEventRow(line))
                rows.append(line);
        QCOMPARE(rows.size(), qsizetype(input.songs.front().events.size()));
        static const QRegularExpression location(QStringLiteral("^\\d{4}:\\d{2}"));
        qreal valueLeft = 0;
        for (const QList<pdf_pages::Word>& row : rows) {
            QVERIFY2(row.size() >= 3 && location.match(row[2].text).hasMatch(), qPrintable(row[0].text));
            for (const pdf_pages::Word& word : row)
                if (location.match(word.text).hasMatch())
                    valueLeft = std::max(valueLeft, word.box.right());
        }
        // Every word of a long value lies right of the In and Out columns and inside the
        // page; those of the longest name fill more than one line.
        const QString longValues = QString::fromStdString(kName80 + " " + kName140 + " " + kLongAddress);
        QSet<qreal> nameLines;
        qreal valueRight = 0;
        for (const QList<pdf_pages::Word>& line : lines)
            for (const pdf_pages::Word& word : line) {
                QVERIFY2(word.box.left() >= kPrintLeft - 1 && word.box.right() <= kPrintRight + 1,
                         qPrintable(QStringLiteral("%1 at %2 to %3 pt")
                                        .arg(word.text)
                                        .arg(word.box.left())
                                        .arg(word.box.right())));
                if (word.text.size() < 4 || !longValues.contains(word.text))
                    continue;
                QVERIFY2(word.box.left() > valueLeft, qPrintable(word.text));
                valueRight = std::max(valueRight, word.box.right());
                if (QString::fromStdString(kName140).contains(word.text))
                    nameLines.insert(word.box.top());
            }
        QVERIFY2(nameLines.size() >= 2, qPrintable(QString::number(nameLines.size())));
        // They wrap between their words.
        QStringList printed;
        for (const QList<pdf_pages::Word>& line : lines)
            for (const pdf_pages::Word& word : line)
                printed << word.text;
        for (const QString& word : QString::fromStdString(kName80 + " " + kName140).split(QLatin1Char(' ')))
            QVERIFY2(printed.contains(word), qPrintable(word));
        // A value that fits ends at the column's right edge, where the long ones end.
        int fitting = 0;
        for (const QList<pdf_pages::Word>& row : rows)
            if (row.last().text == QLatin1String("3") && row[row.size() - 2].text == QLatin1String("Added"))
                fitting += std::abs(row.last().box.right() - valueRight) < 1 ? 1 : 0;
        QCOMPARE(fitting, 1);
    }

    // A page whose last row ends in the few units just above the bottom margin, with the
    // next song's heading to follow on the next page: a filler of the height that puts it
    // there, measured in the font at hand, stands before song "1", whose table fits the first
    // page. Every line is printed once, and no page is blank.
    void aPageEndingJustAboveTheBottomMarginIsFollowedByText_data() { FontRows(); }
    void aPageEndingJustAboveTheBottomMarginIsFollowedByText()
    {
        QFETCH(int, font);
        const QString unusable = UseFont(font);
        QVERIFY2(unusable.isEmpty(), qPrintable(unusable));
        // The most markers with which song "1"'s table still ends on the first page.
        constexpr int kFiller = 20;
        constexpr int kMostMarkers = 64;
        int count = 0;
        for (; count < kMostMarkers; ++count) {
            const PageEnd next = TableEnd(count + 1, kFiller);
            if (next.table > next.room)
                break;
        }
        // The filler's line grows with its image, a whole unit at a time.
        const PageEnd end = TableEnd(count, kFiller);
        const int filler = kFiller + static_cast<int>(std::floor(end.room - kBand / 2 - end.table));
        const PageEnd placed = TableEnd(count, filler);
        QVERIFY2(placed.table > placed.room - kBand && placed.table <= placed.room,
                 qPrintable(QStringLiteral("the table ends at %1, the page at %2").arg(placed.table).arg(placed.room)));
        const ReportInput input = WithMarkers(count, MarkerName);
        const QString failure = PrintAndCheck(FilledHtml(input, filler), input, QStringLiteral("band"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_MAIN(ReportPagesTest)
#include "ReportPagesTest.moc"
