#include "controllers/report/EventRows.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <array>

namespace vell::qt {

namespace {

constexpr int kKinds = 5;

const QString kBody = QStringLiteral("<body>");
const QString kTable = QStringLiteral("<table");
const QString kEventsTable = QStringLiteral("<table class='events'><thead>");
const QString kBodyRowsStart = QStringLiteral("</thead><tbody>\n");
const QString kBodyRowsEnd = QStringLiteral("</tbody></table>");

// The one form of an event row: number, icon, type, in and out (each with its offset, or
// none), and the value (a notehead, or text).
const QRegularExpression kRow(QStringLiteral(
    "<tr class='row([AB])'><td class='num'>([^<]*)</td><td><img src='([^'<>&]+)'></td><td><b>([^<]*)</b></td>"
    "<td>([^<]*)(?:<span class='muted'>([^<]*)</span>)?</td><td>([^<]*)(?:<span class='muted'>([^<]*)</span>)?</td>"
    "<td class='num'>(?:<img src='(notehead-[0-9]+)' style='height:10pt; width:auto; vertical-align:middle;'/>|"
    "([^<]*))</td></tr>\n"));

enum Capture { kClass = 1, kNumber, kIcon, kType, kIn, kInOffset, kOut, kOutOffset, kNotehead, kValue };

// The text of escaped HTML: the four entities the report escapes with; false at any other.
bool Unescaped(QStringView html, QString& text)
{
    static const std::array<std::pair<QLatin1String, QChar>, 4> entities = {{
        {QLatin1String("&amp;"), QLatin1Char('&')},
        {QLatin1String("&lt;"), QLatin1Char('<')},
        {QLatin1String("&gt;"), QLatin1Char('>')},
        {QLatin1String("&quot;"), QLatin1Char('"')},
    }};
    text.clear();
    text.reserve(html.size());
    for (qsizetype at = 0; at < html.size();) {
        if (html[at] != QLatin1Char('&')) {
            text += html[at++];
            continue;
        }
        bool known = false;
        for (const auto& [entity, letter] : entities)
            if (html.mid(at).startsWith(entity)) {
                text += letter;
                at += entity.size();
                known = true;
                break;
            }
        if (!known)
            return false;
    }
    return true;
}

// Text the parser takes as it is: no space at its ends or after another, no other white
// space, no control, format or unassigned characters, nor the object character.
bool IsPlain(const QString& text)
{
    if (text.isEmpty() || text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' '))
        return false;
    QChar before;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ')) {
            if (before == c)
                return false;
        } else if (c.isSpace() || c == QChar::ObjectReplacementCharacter) {
            return false;
        } else {
            switch (c.category()) {
            case QChar::Other_Control:
            case QChar::Other_Format:
            case QChar::Other_PrivateUse:
            case QChar::Other_NotAssigned:
                return false;
            default:
                break;
            }
        }
        before = c;
    }
    return true;
}

// Nothing but spaces, which the parser drops from a cell of no other text.
bool IsBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

using Kind = EventRows::Kind;
using Run = EventRows::Run;

// The cell of one run of plain text.
bool TextCell(const QRegularExpressionMatch& match, int capture, Kind kind, std::vector<Run>& cell)
{
    QString text;
    if (!Unescaped(match.capturedView(capture), text) || !IsPlain(text))
        return false;
    cell.push_back({kind, text});
    return true;
}

// A place: its text, with its offset when it has one. The place a row leaves out (spaces
// only, as the formats were read from) is an empty cell.
bool PlaceCell(const QRegularExpressionMatch& match, int capture, int offset, bool mayBeEmpty, std::vector<Run>& cell)
{
    if (match.capturedStart(offset) >= 0)
        return TextCell(match, capture, Kind::kText, cell) && TextCell(match, offset, Kind::kMuted, cell);
    QString text;
    if (!Unescaped(match.capturedView(capture), text))
        return false;
    if (mayBeEmpty && !text.isEmpty() && IsBlank(text))
        return true;
    return TextCell(match, capture, Kind::kText, cell);
}

bool ReadRow(const QRegularExpressionMatch& match, EventRows::Row& row)
{
    row.first = match.capturedView(kClass) == QLatin1String("A");
    row.cells[1].push_back({Kind::kIcon, match.captured(kIcon)});
    if (!TextCell(match, kNumber, Kind::kText, row.cells[0]) || !TextCell(match, kType, Kind::kBold, row.cells[2]) ||
        !PlaceCell(match, kIn, kInOffset, false, row.cells[3]) ||
        !PlaceCell(match, kOut, kOutOffset, true, row.cells[4]))
        return false;
    if (match.capturedStart(kNotehead) >= 0) {
        row.cells[5].push_back({Kind::kNotehead, match.captured(kNotehead)});
        return true;
    }
    // No value at all, as the formats were read from, is an empty cell.
    return match.capturedLength(kValue) == 0 || TextCell(match, kValue, Kind::kText, row.cells[5]);
}

// The rows of a table's body, from the start of its first row to the end of its last; none
// when any is of another form. Each row is matched on its own text: the expression reads
// through all of the text it is given.
std::vector<EventRows::Row> ReadRows(const QString& html, qsizetype from, qsizetype to)
{
    static const QString kRowEnd = QStringLiteral("</tr>\n");
    std::vector<EventRows::Row> rows;
    while (from < to) {
        const qsizetype end = html.indexOf(kRowEnd, from);
        if (end < 0 || end + kRowEnd.size() > to)
            return {};
        const QRegularExpressionMatch match =
            kRow.match(QStringView(html).mid(from, end + kRowEnd.size() - from), 0, QRegularExpression::NormalMatch,
                       QRegularExpression::AnchorAtOffsetMatchOption);
        EventRows::Row row;
        if (!match.hasMatch() || match.capturedLength() != end + kRowEnd.size() - from || !ReadRow(match, row))
            return {};
        rows.push_back(std::move(row));
        from = end + kRowEnd.size();
    }
    return rows;
}

// The formats the parser gives the cells of event rows, read from a table of a few such
// rows parsed with the report's own style sheet: for each row class and column, the cell's,
// its block's and each kind of run's. An empty cell's block has the format the parser gives
// the next cell's (it sets that on the block it is in when the next cell begins): an empty
// place is followed by the value, an empty value by the next row, as in the table read.
class Formats {
public:
    bool Read(const QString& head, const QString& tableHead)
    {
        const auto row = [](const char* rowClass, const char* in, const char* out, const char* value) {
            return QStringLiteral("<tr class='row%1'><td class='num'>1</td><td><img src='icon-cut'></td>"
                                  "<td><b>Cut</b></td><td>%2</td><td>%3</td><td class='num'>%4</td></tr>\n")
                .arg(QLatin1String(rowClass), QLatin1String(in), QLatin1String(out), QLatin1String(value));
        };
        constexpr char kIn[] = "1:1<span class='muted'>|1</span>";
        constexpr char kOut[] = "1:2<span class='muted'>|2</span>";
        constexpr char kNotehead[] =
            "<img src='notehead-8' style='height:10pt; width:auto; vertical-align:middle;'/>";
        QTextDocument document;
        document.setUndoRedoEnabled(false);
        document.setHtml(head + tableHead + row("A", kIn, kOut, "1") + row("B", kIn, kOut, "1") +
                         row("A", "1:1", "    ", kNotehead) + row("B", "1:1", "    ", kNotehead) +
                         row("A", "1:1", "1:2", "") + row("B", "1:1", "1:2", "") + row("A", kIn, kOut, "1") +
                         QStringLiteral("</tbody></table><div class='songSpacer'>&nbsp;</div></body></html>"));
        const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
        auto* table = frames.size() == 1 ? qobject_cast<QTextTable*>(frames.front()) : nullptr;
        if (!table || table->rows() != 8 || table->columns() != EventRows::kColumns)
            return false;
        // Each row's runs, column by column; an empty cell has none.
        static constexpr std::array<std::array<int, EventRows::kColumns>, 3> kCounts = {{
            {1, 1, 1, 2, 2, 1},
            {1, 1, 1, 1, 0, 1},
            {1, 1, 1, 1, 1, 0},
        }};
        static constexpr std::array<std::array<Kind, 2>, EventRows::kColumns> kRuns = {{
            {Kind::kText, Kind::kText},
            {Kind::kIcon, Kind::kIcon},
            {Kind::kBold, Kind::kBold},
            {Kind::kText, Kind::kMuted},
            {Kind::kText, Kind::kMuted},
            {Kind::kText, Kind::kNotehead},
        }};
        for (int parity = 0; parity < 2; ++parity)
            for (int column = 0; column < EventRows::kColumns; ++column) {
                bool read = false;
                for (int shape = 0; shape < 3; ++shape) {
                    const QTextTableCell cell = table->cellAt(1 + 2 * shape + parity, column);
                    const QTextBlock block = cell.firstCursorPosition().block();
                    if (block != cell.lastCursorPosition().block())
                        return false;
                    const std::vector<QTextCharFormat> runs = Runs(document, block);
                    if (int(runs.size()) != kCounts[shape][column])
                        return false;
                    if (!read) {
                        cell_[parity][column] = cell.format();
                        block_[parity][column] = block.blockFormat();
                        read = true;
                    } else if (cell.format() != cell_[parity][column] ||
                               (!runs.empty() && block.blockFormat() != block_[parity][column])) {
                        return false;
                    }
                    if (runs.empty()) {
                        emptyBlock_[parity][column] = block.blockFormat();
                        hasEmpty_[parity][column] = true;
                    }
                    // The value's second form is its notehead.
                    const bool notehead = column == 5 && shape == 1;
                    for (std::size_t at = 0; at < runs.size(); ++at) {
                        const Kind kind = notehead ? Kind::kNotehead : kRuns[column][at];
                        if (has_[parity][column][int(kind)] && run_[parity][column][int(kind)] != runs[at])
                            return false;
                        run_[parity][column][int(kind)] = runs[at];
                        has_[parity][column][int(kind)] = true;
                    }
                }
            }
        return imagesRead_;
    }

    // Where the parser places the frame of an image.
    QTextFrameFormat::Position ImagePosition() const { return imagePosition_; }
    const QTextCharFormat& Cell(bool first, int column) const { return cell_[first ? 0 : 1][column]; }
    // The block's format of a cell with runs, or of an empty one; none when the table read
    // had no empty cell there.
    const QTextBlockFormat* Block(bool first, int column, bool empty) const
    {
        const int parity = first ? 0 : 1;
        if (!empty)
            return &block_[parity][column];
        return hasEmpty_[parity][column] ? &emptyBlock_[parity][column] : nullptr;
    }
    // The run's format, or none when no cell of the table read had a run of its kind there.
    const QTextCharFormat* Run(bool first, int column, Kind kind) const
    {
        const int parity = first ? 0 : 1;
        return has_[parity][column][int(kind)] ? &run_[parity][column][int(kind)] : nullptr;
    }

private:
    // The formats of the block's runs. An image's object (the frame the parser gives it) is
    // left out, and the image is given one of its own where it is written.
    std::vector<QTextCharFormat> Runs(const QTextDocument& document, const QTextBlock& block)
    {
        std::vector<QTextCharFormat> runs;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() && format.objectIndex() >= 0) {
                const auto* frame = qobject_cast<const QTextFrame*>(document.objectForFormat(format));
                QTextFrameFormat framed;
                if (frame)
                    framed.setPosition(frame->frameFormat().position());
                if (!frame || frame->frameFormat() != framed)
                    imagesRead_ = false;
                else
                    imagePosition_ = framed.position();
                format.clearProperty(QTextFormat::ObjectIndex);
            }
            runs.push_back(format);
        }
        return runs;
    }

    QTextCharFormat cell_[2][EventRows::kColumns];
    QTextBlockFormat block_[2][EventRows::kColumns];
    QTextBlockFormat emptyBlock_[2][EventRows::kColumns];
    bool hasEmpty_[2][EventRows::kColumns] = {};
    QTextCharFormat run_[2][EventRows::kColumns][kKinds];
    bool has_[2][EventRows::kColumns][kKinds] = {};
    bool imagesRead_ = true;
    QTextFrameFormat::Position imagePosition_ = QTextFrameFormat::InFlow;
};

} // namespace

EventRows::EventRows(const QString& html)
{
    const qsizetype body = html.indexOf(kBody);
    if (body < 0) {
        skeleton_ = html;
        return;
    }
    head_ = html.left(body + kBody.size());
    qsizetype copied = 0;
    int index = 0;
    for (qsizetype at = html.indexOf(kTable, body); at >= 0; at = html.indexOf(kTable, at + 1), ++index) {
        if (!QStringView(html).mid(at).startsWith(kEventsTable))
            continue;
        const qsizetype head = html.indexOf(kBodyRowsStart, at);
        if (head < 0)
            continue;
        const qsizetype from = head + kBodyRowsStart.size();
        const qsizetype to = html.indexOf(kBodyRowsEnd, from);
        if (to < 0)
            continue;
        const QString tableHead = html.mid(at, from - at);
        // The rows' formats are read under one table head, of one table.
        if ((!tableHead_.isEmpty() && tableHead != tableHead_) || tableHead.indexOf(kTable, 1) >= 0)
            continue;
        std::vector<Row> rows = ReadRows(html, from, to);
        // A last row that ends in an empty cell stays for the parser, which leaves what follows
        // the table otherwise then (it merges the block after the table with the next one).
        const bool lastKept = !rows.empty() && rows.back().cells[kColumns - 1].empty();
        if (lastKept)
            rows.pop_back();
        if (rows.empty())
            continue;
        tableHead_ = tableHead;
        skeleton_ += QStringView(html).mid(copied, from - copied);
        copied = lastKept ? html.lastIndexOf(QStringLiteral("<tr class='row"), to) : to;
        tables_.push_back({index, lastKept, std::move(rows)});
    }
    skeleton_ += QStringView(html).mid(copied);
}

bool EventRows::WriteInto(QTextDocument& document) const
{
    if (tables_.empty())
        return true;
    Formats formats;
    if (!formats.Read(head_, tableHead_))
        return false;
    // The tables in the body, in their order (an image there has a frame too).
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.push_back(table);
    // One block of edits: the document reports one change.
    QTextCursor editing(&document);
    editing.beginEditBlock();
    bool written = true;
    for (const Table& rows : tables_) {
        QTextTable* table = std::size_t(rows.index) < tables.size() ? tables[rows.index] : nullptr;
        if (!table || table->rows() != (rows.lastKept ? 2 : 1) || table->columns() != kColumns) {
            written = false;
            break;
        }
        table->insertRows(1, int(rows.rows.size()));
        for (std::size_t at = 0; at < rows.rows.size() && written; ++at) {
            const Row& row = rows.rows[at];
            for (int column = 0; column < kColumns && written; ++column) {
                const std::vector<Run>& runs = row.cells[column];
                const QTextBlockFormat* block = formats.Block(row.first, column, runs.empty());
                if (!block) {
                    written = false;
                    break;
                }
                QTextTableCell cell = table->cellAt(1 + int(at), column);
                cell.setFormat(formats.Cell(row.first, column));
                QTextCursor cursor = cell.firstCursorPosition();
                cursor.setBlockFormat(*block);
                for (const Run& run : runs) {
                    const QTextCharFormat* format = formats.Run(row.first, column, run.kind);
                    if (!format) {
                        written = false;
                        break;
                    }
                    if (run.kind == Kind::kIcon || run.kind == Kind::kNotehead) {
                        QTextImageFormat image = format->toImageFormat();
                        image.setName(run.text);
                        cursor.insertImage(image, formats.ImagePosition());
                    } else if (block->nonBreakableLines()) {
                        // A line kept whole has non-breaking spaces, as the parser writes it.
                        cursor.insertText(QString(run.text).replace(QLatin1Char(' '), QChar::Nbsp), *format);
                    } else {
                        cursor.insertText(run.text, *format);
                    }
                }
            }
        }
        if (!written)
            break;
    }
    editing.endEditBlock();
    return written;
}

} // namespace vell::qt
