// The printing step of the event report: SVG icons in place of image references, drawn to
// scale, the icon map, tables kept whole at page breaks and ruled on every page.
#include "PdfPages.h"

#include "controllers/report/EventRows.h"
#include "controllers/report/ExportManager.h"
#include "controllers/report/OverlongLineWrapper.h"
#include "controllers/report/ReportHtml.h"
#include "controllers/report/SvgInlineObject.h"
#include "controllers/report/TableGrid.h"
#include "controllers/report/TableRows.h"

#include "vell_core/Click.h"
#include "vell_core/Marker.h"
#include "vell_core/Osc.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>

using vell::qt::ExportManager;
using vell::qt::SvgInlineObject;

namespace {

struct InlineObject {
    QString key;
    QSizeF size;
};

// The SVG objects and the image names left in the document, in text order.
void Contents(const QTextDocument& document, std::vector<InlineObject>& objects, QStringList& images)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.objectType() == SvgInlineObject::kObjectType)
                objects.push_back({format.stringProperty(SvgInlineObject::kKeyProperty),
                                   QSizeF(format.doubleProperty(SvgInlineObject::kWidthProperty),
                                          format.doubleProperty(SvgInlineObject::kHeightProperty))});
            else if (format.isImageFormat())
                images << format.toImageFormat().name();
        }
}

bool IsDark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 64;
}

// Three songs of 30 events each, which run over several pages.
// The report of one song with a marker of the name, laid out as the export lays it out at an
// A4 page's width, its tables' lines let wrap before the layout (when before) or only after
// it: each block's place and lines. wrappedBefore, wrapped: whether a line was let wrap
// before the layout, and at all.
QStringList LaidOutMarker(const std::string& name, bool before, bool& wrappedBefore, bool& wrapped)
{
    vell::qt::ReportInput input;
    vell::qt::ReportSong song;
    song.number = QStringLiteral("1");
    song.events.push_back({CL::Marker(0, name), QStringLiteral("0001:01"), QStringLiteral("0001:01"), 0, 0});
    input.songs.push_back(std::move(song));
    QTextDocument document;
    document.setHtml(vell::qt::BuildReportHtml(input));
    vell::qt::TableGrid::SeparateCollapsedBorders(document);
    document.setPageSize(QSizeF(0, 0));
    const qreal width = QPageSize(QPageSize::A4).size(QPageSize::Point).width();
    const auto keptWhole = [&] {
        int kept = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            kept += block.blockFormat().nonBreakableLines();
        return kept;
    };
    const int keptAtFirst = keptWhole();
    if (before)
        vell::qt::OverlongLineWrapper::WrapSurelyOverlongLines(document, width);
    wrappedBefore = keptWhole() != keptAtFirst;
    document.setTextWidth(width);
    vell::qt::OverlongLineWrapper::WrapOverlongLines(document);
    wrapped = keptWhole() != keptAtFirst;
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF rect = document.documentLayout()->blockBoundingRect(block);
        blocks << QStringLiteral("%1 at %2,%3 %4x%5, %6 lines")
                      .arg(block.text().left(12))
                      .arg(rect.x())
                      .arg(rect.y())
                      .arg(rect.width())
                      .arg(rect.height())
                      .arg(block.layout()->lineCount());
    }
    return blocks;
}

vell::qt::ReportInput LongReport(const QString& outputPath)
{
    vell::qt::ReportInput input;
    input.header = {"Long Show", "Long Theatre", "long-show", "1.0", "01-02-2025 10:00:00 UTC",
                    "01-02-2025 10:00:00 UTC", outputPath};
    static const unsigned char codes[] = {'B', 'A', 'M', 'C', 'D', '@'};
    for (int number = 1; number <= 3; ++number) {
        vell::qt::ReportSong song;
        song.number = QString::number(number);
        song.name = QStringLiteral("Long Song");
        for (uint32_t row = 0; row < 30; ++row) {
            const auto bar = [](uint32_t at) { return QStringLiteral("%1:01").arg(at, 4, 10, QLatin1Char('0')); };
            song.events.push_back(
                {cmn::VellEvent(codes[row % 6], 1920 * row, 1920 * (row + 1)), bar(row + 1), bar(row + 2), 0, 0});
        }
        input.songs.push_back(std::move(song));
    }
    return input;
}

// The table whose row lies at the middle of that row's text, followed down its left
// edge: the point below the row where the table ends on the picture, in points.
qreal TableEndBelow(const QImage& picture, qreal scale, const QList<pdf_pages::Word>& row)
{
    constexpr int kPaper = 245;
    const int y = static_cast<int>(row.first().box.center().y() * scale);
    int left = 0;
    while (left < picture.width() && qGray(picture.pixel(left, y)) >= kPaper)
        ++left;
    const auto inTable = [&](int at) {
        for (int x = left; x <= left + 2 && x < picture.width(); ++x)
            if (qGray(picture.pixel(x, at)) < kPaper)
                return true;
        return false;
    };
    int bottom = y;
    while (bottom + 1 < picture.height() && inTable(bottom + 1))
        ++bottom;
    return (bottom + 1) / scale;
}


// The document as its layout reads it: each block's text and formats with its runs', and
// each table's cells with theirs. An object's index is left out: the same objects are
// numbered in the order they were made.
QStringList Contents(const QTextDocument& document)
{
    const auto written = [](const QTextFormat& format) {
        QStringList properties;
        const QMap<int, QVariant> all = format.properties();
        for (auto it = all.begin(); it != all.end(); ++it)
            if (it.key() != QTextFormat::ObjectIndex)
                properties << QStringLiteral("%1=%2").arg(it.key(), 0, 16).arg(QDebug::toString(it.value()));
        return QStringLiteral("%1{%2}").arg(format.type()).arg(properties.join(QLatin1Char(';')));
    };
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        lines << QStringLiteral("block [%1] %2 %3").arg(block.text(), written(block.blockFormat()),
                                                        written(block.charFormat()));
        for (auto it = block.begin(); !it.atEnd(); ++it)
            lines << QStringLiteral("  run [%1] %2").arg(it.fragment().text(), written(it.fragment().charFormat()));
    }
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        lines << QStringLiteral("frame %1").arg(written(frame->frameFormat()));
        if (auto* table = qobject_cast<QTextTable*>(frame))
            for (int row = 0; row < table->rows(); ++row)
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    lines << QStringLiteral("  cell %1,%2 of %3,%4 %5 frames %6")
                                 .arg(row)
                                 .arg(column)
                                 .arg(cell.row())
                                 .arg(cell.column())
                                 .arg(written(cell.format()))
                                 .arg(frame->childFrames().size());
                }
    }
    return lines;
}

// A song of the events, in turn at their beat (where the row leaves the end out), with an
// offset in it, and ending in another beat.
vell::qt::ReportSong Song(int number, std::vector<cmn::VellEvent> events)
{
    vell::qt::ReportSong song{QString::number(number), QStringLiteral("Song"), 0, {}};
    for (std::size_t at = 0; at < events.size(); ++at) {
        const uint32_t offset = at % 3 == 1 ? 60 : 0;
        const QString end = at % 3 == 2 ? QStringLiteral("0002:01") : QStringLiteral("0001:01");
        song.events.push_back({events[at], QStringLiteral("0001:01"), end, offset, offset});
    }
    return song;
}

// A table as the report's are: a head without lines over rows ruled all round, one
// unit of #DDD, one of whose rows has a cell across two columns. Its text is white: only
// its lines show on white paper.
const QString kGridTable = QStringLiteral(
    "<table style='border-collapse:collapse; color:#FFFFFF; width:100%'>"
    "<thead><tr><th>a</th><th>b</th><th>c</th><th>d</th></tr></thead><tbody>"
    "<tr><td>1</td><td>1</td><td>1</td><td>1</td></tr>"
    "<tr><td>2</td><td colspan='2'>2</td><td>2</td></tr>"
    "<tr><td>3</td><td>3</td><td>3</td><td>3</td></tr>"
    "<tr><td>4</td><td>4</td><td>4</td><td>4<br/>4</td></tr>"
    "<tr><td>5</td><td>5</td><td>5</td><td>5</td></tr>"
    "</tbody></table>");

// The document's band from the top of row `from` (the table's top for -1) to that of row
// `to` (its end for -1), drawn as the printer draws a band, onto white at four pixels a unit
// without smoothing: by Qt from the table's collapsed borders, or, with grid, by the
// report's grid over the table's separate borders.
QImage DrawnBand(bool grid, int from, int to)
{
    QTextDocument document;
    document.setHtml(QStringLiteral("<style>td { border: 1px solid #DDD; padding: 6px 8px; } th { border: none; }"
                                    "</style>") +
                     kGridTable);
    std::vector<vell::qt::TableGrid> grids;
    if (grid)
        grids = vell::qt::TableGrid::SeparateCollapsedBorders(document);
    document.setTextWidth(300);
    auto* table = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().value(0));
    const vell::qt::DocumentTableRows rows(document);
    const vell::qt::TableRows& tableRows = rows.Of(*table);
    const qreal top = from < 0 ? tableRows.Top() : tableRows.RowTop(from);
    const qreal bottom = to < 0 ? tableRows.EndAfter(tableRows.Count() - 1) : tableRows.RowTop(to);
    constexpr int kScale = 4;
    QImage picture(300 * kScale, static_cast<int>(document.size().height() + 2) * kScale, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.scale(kScale, kScale);
    const QRectF band(0, top, 300, bottom - top);
    painter.setClipRect(band);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = band.adjusted(0, 0.5, 0, -0.5);
    document.documentLayout()->draw(&painter, context);
    for (const vell::qt::TableGrid& each : grids)
        each.Draw(document, rows, painter, context.clip);
    return picture;
}

} // namespace

class ReportRenderingTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    // Draws the icon of key into the 12 x 12 square at (10, 10) of a white 40 x 40 image.
    static QImage DrawKey(const QHash<QString, QString>& iconMap, const QString& key)
    {
        SvgInlineObject object(iconMap, nullptr);
        QTextCharFormat format;
        format.setProperty(SvgInlineObject::kKeyProperty, key);
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        object.drawObject(&painter, QRectF(10, 10, 12, 12), nullptr, 0, format);
        painter.end();
        return image;
    }

    // Draws an SVG file of that text the same way.
    QImage Draw(const QByteArray& svg)
    {
        const QString path = folder_.filePath(QStringLiteral("icon.svg"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size())
            return {};
        file.close();
        return DrawKey({{QStringLiteral("key"), path}}, QStringLiteral("key"));
    }

    // The rectangle of dark pixels.
    static QRect DarkArea(const QImage& image)
    {
        QRect area;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (IsDark(image, x, y))
                    area |= QRect(x, y, 1, 1);
        return area;
    }

private slots:
    void aSizeThatIsNotPositiveIsTwelve()
    {
        SvgInlineObject object({}, nullptr);
        QTextCharFormat format;
        format.setProperty(SvgInlineObject::kWidthProperty, 0.0);
        format.setProperty(SvgInlineObject::kHeightProperty, -1.0);
        QCOMPARE(object.intrinsicSize(nullptr, 0, format), QSizeF(12, 12));
        format.setProperty(SvgInlineObject::kWidthProperty, 20.0);
        format.setProperty(SvgInlineObject::kHeightProperty, 10.0);
        QCOMPARE(object.intrinsicSize(nullptr, 0, format), QSizeF(20, 10));
    }

    void aWideIconIsDrawnToScaleAndCentred()
    {
        const QImage image = Draw("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 12'>"
                                  "<rect width='24' height='12' fill='#000'/></svg>");
        QCOMPARE(DarkArea(image), QRect(10, 13, 12, 6));
    }

    void anIconWithoutViewBoxOrSizeIsDrawnFromAThousandSquare()
    {
        QSvgRenderer empty(QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>"));
        QVERIFY(empty.isValid());
        QCOMPARE(SvgInlineObject::SourceBox(empty), QRectF(0, 0, 1000, 1000));

        // A drawing without either is drawn from its own bounds, which Qt takes as the view
        // box: 500 x 1000 is a narrow upright icon, centred.
        const QImage image = Draw("<svg xmlns='http://www.w3.org/2000/svg'>"
                                  "<rect width='500' height='1000' fill='#000'/></svg>");
        QCOMPARE(DarkArea(image), QRect(13, 10, 6, 12));
    }

    void aKeyWithoutIconOrAnInvalidIconDrawsNothing()
    {
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^SVG INVALID key= .*path= ")));
        QCOMPARE(DarkArea(Draw("not an svg")), QRect());

        QCOMPARE(DarkArea(DrawKey({}, QStringLiteral("icon-none"))), QRect());
    }

    void imagesBecomeSvgObjectsOfTheirSize()
    {
        QTextDocument document;
        document.setHtml(QStringLiteral("<p><img src='icon-cut'> <img src='notehead-8'> <img src='notehead-5'> "
                                        "<img src='icon-check' width='12' height='12'/> <img src='vell-logo'></p>"));
        QTest::ignoreMessage(QtDebugMsg, "  -> no SVG mapping for key notehead-5");
        ExportManager::ReplaceImagesWithSvgObjects(document, ExportManager::BuildIconMap(QStringLiteral("Tessaly")));

        std::vector<InlineObject> objects;
        QStringList images;
        Contents(document, objects, images);
        QCOMPARE(objects.size(), size_t(4));
        QCOMPARE(objects[0].key, QStringLiteral("icon-cut"));
        QCOMPARE(objects[0].size, QSizeF(12, 12));
        QCOMPARE(objects[1].key, QStringLiteral("notehead-8"));
        QCOMPARE(objects[1].size, QSizeF(10, 10));
        QCOMPARE(objects[2].key, QStringLiteral("icon-check"));
        QCOMPARE(objects[2].size, QSizeF(12, 12));
        QCOMPARE(objects[3].key, QStringLiteral("vell-logo"));
        QCOMPARE(objects[3].size, QSizeF(35, 35));
        QCOMPARE(images, QStringList{QStringLiteral("notehead-5")});
    }

    // Where a table runs onto the next page, the rows from the break on continue there
    // under the table's head, and the row before the break ends where its text does, as
    // the last row of every table does. Each page is drawn at 144 dpi, and every row that
    // ends a table on its page is measured down the table's left edge: from its text to
    // the end of its box.
    void noRowStretchesAtAPageBreak()
    {
        const QString pdf = folder_.filePath(QStringLiteral("long.pdf"));
        vell::qt::ExportManager manager(nullptr, nullptr, 0, {}, {}, QStringLiteral("Tessaly"), {}, {});
        manager.RenderPdf(vell::qt::BuildReportHtml(LongReport(pdf)), pdf);
        const int pages = pdf_pages::PageCount(pdf);
        QVERIFY(pages >= 3);
        QDir().mkpath(QStringLiteral(VELL_TEST_ARTIFACTS_DIR));

        struct End {
            int page;
            QString row;
            qreal tail;
        };
        QList<End> ends;
        int breaks = 0;
        QString lastRowBefore;
        for (int page = 1; page <= pages; ++page) {
            const QImage picture = pdf_pages::DrawPage(
                pdf, page, 144, QDir(QStringLiteral(VELL_TEST_ARTIFACTS_DIR)).filePath(QStringLiteral("report-rows-p%1").arg(page)));
            QVERIFY(!picture.isNull());
            const QList<QList<pdf_pages::Word>> lines = pdf_pages::PageLines(pdf, page);
            const QList<QList<pdf_pages::Word>> rows = pdf_pages::EventRows(pdf, page);
            const auto isRow = [&rows](const QList<pdf_pages::Word>& line) {
                return std::any_of(rows.begin(), rows.end(), [&line](const QList<pdf_pages::Word>& row) {
                    return row.first().box == line.first().box;
                });
            };
            for (qsizetype at = 0; at < lines.size(); ++at) {
                if (!isRow(lines[at]))
                    continue;
                if (at == 0 || !isRow(lines[at - 1])) {
                    // A table that goes on from the page before starts under its head.
                    const int number = lines[at].first().text.toInt();
                    if (number > 1 && lastRowBefore == QString::number(number - 1)) {
                        ++breaks;
                        QVERIFY2(at > 0 && lines[at - 1].first().text == QLatin1String("#"),
                                 qPrintable(QStringLiteral("row %1 on page %2").arg(number).arg(page)));
                    }
                }
                if (at + 1 < lines.size() && isRow(lines[at + 1]))
                    continue;
                const qreal tail = TableEndBelow(picture, 2.0, lines[at]) - lines[at].first().box.bottom();
                ends.append({page, lines[at].first().text, tail});
            }
            lastRowBefore = rows.isEmpty() ? QString() : rows.last().first().text;
        }
        QVERIFY2(breaks >= 2, qPrintable(QString::number(breaks)));
        QStringList measured;
        qreal shortest = 1e9;
        qreal longest = 0;
        for (const End& end : ends) {
            measured << QStringLiteral("row %1 on page %2: %3 pt").arg(end.row).arg(end.page).arg(end.tail, 0, 'f', 1);
            shortest = std::min(shortest, end.tail);
            longest = std::max(longest, end.tail);
        }
        QVERIFY2(ends.size() >= 5, qPrintable(measured.join(QStringLiteral("; "))));
        QVERIFY2(longest - shortest <= 3.0, qPrintable(measured.join(QStringLiteral("; "))));
    }

    // Every row of every table is ruled all round on every page, also where a table breaks:
    // the first row on a page under the table's head and the last one above the page's foot.
    // Each page is drawn at 144 dpi; from the row's number, left, up and down, the first
    // pixel that is not the row's ground, or one of the two after it, is a line's grey.
    void everyRowIsRuledOnEveryPage()
    {
        const QString pdf = folder_.filePath(QStringLiteral("ruled.pdf"));
        ExportManager(nullptr, nullptr, 0, {}, {}, QStringLiteral("Tessaly"), {}, {})
            .RenderPdf(vell::qt::BuildReportHtml(LongReport(pdf)), pdf);
        const int pages = pdf_pages::PageCount(pdf);
        QVERIFY(pages >= 3);
        constexpr qreal kScale = 2.0;
        // A line of #DDD one unit wide covers at least 0.8 of a pixel at this resolution.
        const auto isLine = [](int gray) { return gray >= 200 && gray <= 232; };
        QStringList unruled;
        int rows = 0;
        for (int page = 1; page <= pages; ++page) {
            const QImage picture =
                pdf_pages::DrawPage(pdf, page, 144, folder_.filePath(QStringLiteral("ruled-p%1").arg(page)));
            QVERIFY(!picture.isNull());
            for (const QList<pdf_pages::Word>& row : pdf_pages::EventRows(pdf, page)) {
                const QRectF number = row.first().box;
                const QPoint start(static_cast<int>(number.left() * kScale) - 2,
                                   static_cast<int>(number.center().y() * kScale));
                const int ground = qGray(picture.pixel(start));
                const auto ruled = [&](QPoint at, QPoint step) {
                    for (; picture.rect().contains(at); at += step) {
                        if (std::abs(qGray(picture.pixel(at)) - ground) <= 8)
                            continue;
                        int darkest = 255;
                        for (int next = 0; next < 3 && picture.rect().contains(at + next * step); ++next)
                            darkest = std::min(darkest, qGray(picture.pixel(at + next * step)));
                        return isLine(darkest);
                    }
                    return false;
                };
                const int x = static_cast<int>(number.center().x() * kScale);
                const QString name = QStringLiteral("row %1 on page %2").arg(row.first().text).arg(page);
                if (!ruled(start, QPoint(-1, 0)))
                    unruled << name + QStringLiteral(" on its left");
                if (!ruled(QPoint(x, static_cast<int>(number.top() * kScale) - 2), QPoint(0, -1)))
                    unruled << name + QStringLiteral(" above");
                if (!ruled(QPoint(x, static_cast<int>(number.bottom() * kScale) + 2), QPoint(0, 1)))
                    unruled << name + QStringLiteral(" below");
                ++rows;
            }
        }
        QCOMPARE(rows, 90);
        QVERIFY2(unruled.isEmpty(), qPrintable(unruled.join(QStringLiteral("; "))));
    }

    // The grid draws the lines Qt draws for collapsed borders, pixel for pixel, of a whole
    // table and of bands cut between its rows as pages cut them: under the head, where a
    // row's line breaks at the foot of a page and down a row with a cell across columns.
    void theGridDrawsTheLinesQtDraws_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("whole table") << -1 << -1;
        QTest::newRow("head over the first body row") << -1 << 2;
        QTest::newRow("to the foot of the row across columns") << -1 << 3;
        QTest::newRow("from the row across columns") << 2 << -1;
        QTest::newRow("between two rows") << 3 << 5;
    }
    void theGridDrawsTheLinesQtDraws()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        const QImage qt = DrawnBand(false, from, to);
        const QImage grid = DrawnBand(true, from, to);
        int lined = 0;
        QStringList wrong;
        for (int y = 0; y < qt.height(); ++y)
            for (int x = 0; x < qt.width(); ++x) {
                lined += qt.pixel(x, y) != qRgb(255, 255, 255);
                if (qt.pixel(x, y) != grid.pixel(x, y) && wrong.size() < 10)
                    wrong << QStringLiteral("(%1, %2) %3 not %4")
                                 .arg(x)
                                 .arg(y)
                                 .arg(qGray(grid.pixel(x, y)))
                                 .arg(qGray(qt.pixel(x, y)));
            }
        QVERIFY(lined > 0);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    // A table that lines kept whole make far wider than the page is let wrap before its
    // layout, and comes out as it does let wrap after it; one that is too wide only with its
    // other columns, or fits, is left to the pass after the layout.
    void aTableWrappedBeforeItsLayoutComesOutAsAfter_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<bool>("wrappedBefore");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("fits") << 2 << false << false;
        QTest::newRow("too wide with its other columns") << 10 << false << true;
        QTest::newRow("far too wide") << 18 << true << true;
    }
    void aTableWrappedBeforeItsLayoutComesOutAsAfter()
    {
        QFETCH(int, words);
        QFETCH(bool, wrappedBefore);
        QFETCH(bool, wrapped);
        std::string name;
        for (int word = 0; word < words; ++word)
            name += word == 0 ? "Spotlight" : " spotlight";
        bool early = false;
        bool atAll = false;
        const QStringList before = LaidOutMarker(name, true, early, atAll);
        QCOMPARE(early, wrappedBefore);
        QCOMPARE(atAll, wrapped);
        const QStringList after = LaidOutMarker(name, false, early, atAll);
        QVERIFY(!early);
        QCOMPARE(atAll, wrapped);
        QCOMPARE(before, after);
    }

    // The rows of the event tables written directly make the document the parser makes of
    // the whole HTML, with a row of each kind in either row class, empty places and values
    // (before the last row and as the last, which the parser reads), a value with spaces in a
    // line kept whole, and escaped text; a table with text the parser would change, or of one
    // row ending in an empty value, is left to the parser.
    void eventRowsWrittenDirectlyAreAsParsed()
    {
        const auto marker = [](const char* name) { return CL::Marker(0, name); };
        vell::qt::ReportInput input;
        input.networks = {CL::NetworkPath("lx", "Lighting desk", "1.2.3.4", 1)};
        input.songs = {
            Song(1, {cmn::VellEvent('B', 0, 1920), marker("Cue 1"), CL::Osc(0, CL::OscProperties("/go", "lx")),
                     CL::Click(0, 1920, 8), cmn::VellEvent('M', 0, 1920), cmn::VellEvent('A', 0, 1920),
                     cmn::VellEvent('C', 0, 1920), cmn::VellEvent('D', 0, 1920), CL::Click(0, 1920, 16),
                     cmn::VellEvent('M', 0, 1920), cmn::VellEvent('@', 0, 1920)}),
            Song(2, {marker("Last"), cmn::VellEvent('M', 0, 1920), cmn::VellEvent('M', 0, 1920)}),
            Song(3, {marker("Fish & \"Chips\" <now>"), cmn::VellEvent('B', 0, 1920)}),
            Song(4, {marker("Two  spaces"), marker("Tab\there")}),
            Song(5, {marker(" Lead"), cmn::VellEvent('B', 0, 1920)}),
            Song(6, {cmn::VellEvent('M', 0, 1920)}),
            Song(7, {marker("Alone")}),
        };
        const QString html = vell::qt::BuildReportHtml(input);
        QVERIFY(html.contains(QStringLiteral("<td>    </td>")));
        QVERIFY(html.contains(QStringLiteral("<td class='num'></td>")));
        const vell::qt::EventRows rows(html);
        QCOMPARE(rows.TableCount(), std::size_t(4));
        QTextDocument parsed;
        parsed.setHtml(html);
        QTextDocument written;
        written.setHtml(rows.Skeleton());
        QVERIFY(rows.WriteInto(written));
        const QStringList expected = Contents(parsed);
        const QStringList made = Contents(written);
        for (qsizetype line = 0; line < std::min(expected.size(), made.size()); ++line)
            QCOMPARE(made[line], expected[line]);
        QCOMPARE(made.size(), expected.size());
    }

    void theProductChoosesTheLogo()
    {
        QCOMPARE(ExportManager::BuildIconMap(QStringLiteral("Pellmora")).value(QStringLiteral("vell-logo")),
                 QStringLiteral(":/images/pm_icon.svg"));
        QCOMPARE(ExportManager::BuildIconMap(QStringLiteral("Tessaly")).value(QStringLiteral("vell-logo")),
                 QStringLiteral(":/images/ty_icon.svg"));
        // Every drawing the map names is there.
        const auto map = ExportManager::BuildIconMap(QStringLiteral("Tessaly"));
        for (auto it = map.begin(); it != map.end(); ++it)
            QVERIFY2(QFile::exists(it.value()), qPrintable(it.value()));
        QVERIFY(map.contains(QStringLiteral("notehead-8")));
        QVERIFY(!map.contains(QStringLiteral("notehead-5")));
    }
};

QTEST_MAIN(ReportRenderingTest)
#include "ReportRenderingTest.moc"
