#include "controllers/report/TablePageSplitter.h"

#include "controllers/report/PagedLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vell::qt {

namespace {

// Text that ends exactly on a page's last point belongs to that page.
constexpr qreal kEdge = 0.5;

int PageOf(const QTextDocument& document, qreal y)
{
    return static_cast<int>(std::floor(y / document.pageSize().height()));
}

// The page on which what ends at bottom fits: above that page's bottom margin.
int PageOfEnd(const QTextDocument& document, qreal bottom)
{
    return PageOf(document, bottom + document.rootFrame()->frameFormat().bottomMargin() - kEdge);
}

struct Extent {
    qreal top = std::numeric_limits<qreal>::max();
    qreal bottom = std::numeric_limits<qreal>::lowest();
};

// From the top of the first text of the row's cells to the bottom of the row's box: the
// padding and the border below each cell's text, and the table's border. Where that box
// would reach into a page's bottom margin, Qt breaks the row at the page, or moves it
// onto the next page once it is the last row of its table.
Extent RowExtent(const QTextDocument& document, QTextTable& table, int row)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    Extent extent;
    for (int column = 0; column < table.columns(); ++column) {
        const QTextTableCell cell = table.cellAt(row, column);
        const QTextTableCellFormat format = cell.format().toTableCellFormat();
        const qreal below = format.bottomPadding() + format.bottomBorder();
        const QTextBlock last = cell.lastCursorPosition().block();
        for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid(); block = block.next()) {
            const QRectF rect = layout->blockBoundingRect(block);
            extent.top = std::min(extent.top, rect.top());
            extent.bottom = std::max(extent.bottom, rect.bottom() + below);
            if (block == last)
                break;
        }
    }
    extent.bottom += table.format().border();
    return extent;
}

// The document position at which the item of the root frame begins.
int ItemPosition(const QTextFrame::iterator& item)
{
    return item.currentFrame() ? item.currentFrame()->firstPosition() : item.currentBlock().position();
}

QTextFrame::iterator ItemAt(const QTextDocument& document, int position)
{
    QTextFrame::iterator item = document.rootFrame()->begin();
    while (!item.atEnd() && ItemPosition(item) < position)
        ++item;
    return item;
}

// Shows nothing: spaces only, or no text at all.
bool IsBlank(const QTextBlock& block)
{
    const QString text = block.text();
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

void BreakPageBefore(QTextDocument& document, const QTextBlock& block)
{
    paged_layout::Edit(document, [&] {
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    });
}

void BreakPageBefore(QTextDocument& document, QTextTable& table)
{
    paged_layout::Edit(document, [&] {
        QTextTableFormat format = table.format();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        table.setFormat(format);
    });
}

} // namespace

void TablePageSplitter::SplitAtPageBreaks(QTextDocument& document)
{
    if (document.pageSize().height() <= 0)
        return;
    document.documentLayout()->documentSize();
    // A change moves only what comes after the item that made it: the items before keep
    // their places, and the item is looked at again in the document laid out anew.
    QTextFrame::iterator item = document.rootFrame()->begin();
    while (!item.atEnd()) {
        const int position = ItemPosition(item);
        bool changed = false;
        if (auto* table = qobject_cast<QTextTable*>(item.currentFrame())) {
            changed = KeepTableWhole(document, *table);
        } else if (!item.currentFrame()) {
            const QTextBlock block = item.currentBlock();
            QTextFrame::iterator next = item;
            changed = (block.userState() == kHeadingState && KeepHeadingWithItsStart(document, block, ++next)) ||
                      KeepBlockOnOnePage(document, block);
        }
        item = changed ? ItemAt(document, position) : ++item;
    }
}

bool TablePageSplitter::KeepTableWhole(QTextDocument& document, QTextTable& table)
{
    const int row = FirstRowOnALaterPage(document, table);
    if (row < 0)
        return false;
    if (row > table.format().headerRowCount())
        return Split(document, table, row);
    // Its head or first row would be cut: the whole table starts the next page, unless it
    // starts one already (a first row longer than a page, which nothing keeps whole).
    if (table.format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ||
        StartsItsPage(document, table.firstPosition(), RowExtent(document, table, 0).top))
        return false;
    BreakPageBefore(document, table);
    return true;
}

bool TablePageSplitter::KeepHeadingWithItsStart(QTextDocument& document, const QTextBlock& heading,
                                                QTextFrame::iterator next)
{
    if (heading.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        return false;
    // What the heading heads starts with the first body row of the first table with a head
    // or with rows to list; the lines before it (a one-row table of facts among them) go
    // with the heading. A section without such a table is kept whole.
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    qreal end = std::numeric_limits<qreal>::lowest();
    for (; !next.atEnd(); ++next) {
        if (auto* table = qobject_cast<QTextTable*>(next.currentFrame())) {
            const int head = table->format().headerRowCount();
            if (table->rows() > head && (head > 0 || table->rows() > 1)) {
                end = RowExtent(document, *table, head).bottom;
                break;
            }
            end = RowExtent(document, *table, table->rows() - 1).bottom;
        } else if (!next.currentFrame()) {
            const QTextBlock block = next.currentBlock();
            if (block.userState() == kHeadingState)
                break;
            if (!IsBlank(block))
                end = layout->blockBoundingRect(block).bottom();
        }
    }
    const qreal top = layout->blockBoundingRect(heading).top();
    if (end < top || PageOf(document, top) == PageOfEnd(document, end) ||
        StartsItsPage(document, heading.position(), top))
        return false;
    BreakPageBefore(document, heading);
    return true;
}

bool TablePageSplitter::KeepBlockOnOnePage(QTextDocument& document, QTextBlock block)
{
    if (!block.isVisible())
        return false;
    const QRectF rect = document.documentLayout()->blockBoundingRect(block);
    const bool crossesPageEnd = PageOf(document, rect.top()) != PageOfEnd(document, rect.bottom());
    if (IsBlank(block)) {
        // A spacer that opens a page, or reaches past one's end, only pushes what follows
        // down, or onto a page of its own. (Qt hides the empty blocks beside its tables.)
        if (block.text().isEmpty() ||
            (!crossesPageEnd && !StartsItsPage(document, block.position(), rect.top())))
            return false;
        paged_layout::Edit(document, [&] { block.setVisible(false); });
        return true;
    }
    // Qt moves the lines that do not fit onto the next page, but draws the whole block on
    // both pages: each holds the other's lines too, cut off only by the page's clip.
    if (!crossesPageEnd || block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ||
        StartsItsPage(document, block.position(), rect.top()))
        return false;
    BreakPageBefore(document, block);
    return true;
}

int TablePageSplitter::FirstRowOnALaterPage(const QTextDocument& document, QTextTable& table)
{
    const int startPage = PageOf(document, RowExtent(document, table, 0).top);
    // Most tables end on the page where they start: their rows need not be measured.
    if (PageOfEnd(document, document.documentLayout()->frameBoundingRect(&table).bottom()) == startPage)
        return -1;
    for (int row = 0; row < table.rows(); ++row)
        if (PageOfEnd(document, RowExtent(document, table, row).bottom) != startPage)
            return row;
    return -1;
}

bool TablePageSplitter::StartsItsPage(const QTextDocument& document, int position, qreal top)
{
    QTextBlock before = document.findBlock(position).previous();
    while (before.isValid() && !before.isVisible())
        before = before.previous();
    if (!before.isValid())
        return true;
    const qreal beforeBottom = document.documentLayout()->blockBoundingRect(before).bottom();
    return PageOfEnd(document, beforeBottom) != PageOf(document, top);
}

bool TablePageSplitter::Split(QTextDocument& document, QTextTable& table, int row)
{
    bool split = false;
    paged_layout::Edit(document, [&] {
        QTextCursor cursor(&document);
        cursor.setPosition(table.firstPosition() - 1);
        cursor.setPosition(table.lastPosition() + 1, QTextCursor::KeepAnchor);
        const QTextDocumentFragment whole = cursor.selection();
        cursor.setPosition(table.lastPosition() + 1);
        cursor.insertFragment(whole);

        const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
        const qsizetype at = frames.indexOf(&table);
        auto* rest = at + 1 < frames.size() ? qobject_cast<QTextTable*>(frames[at + 1]) : nullptr;
        if (!rest)
            return;
        const int head = table.format().headerRowCount();
        rest->removeRows(head, row - head);
        table.removeRows(row, table.rows() - row);
        QTextTableFormat format = rest->format();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        rest->setFormat(format);
        split = true;
    });
    return split;
}

} // namespace vell::qt
