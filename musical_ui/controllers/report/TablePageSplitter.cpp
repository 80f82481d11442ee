#include "controllers/report/TablePageSplitter.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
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

struct Extent {
    qreal top = std::numeric_limits<qreal>::max();
    qreal bottom = std::numeric_limits<qreal>::lowest();
};

// From the top of the first text of the row's cells to the bottom of the last.
Extent RowExtent(const QTextDocument& document, QTextTable& table, int row)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    Extent extent;
    for (int column = 0; column < table.columns(); ++column) {
        const QTextTableCell cell = table.cellAt(row, column);
        const QTextBlock last = cell.lastCursorPosition().block();
        for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid(); block = block.next()) {
            const QRectF rect = layout->blockBoundingRect(block);
            extent.top = std::min(extent.top, rect.top());
            extent.bottom = std::max(extent.bottom, rect.bottom());
            if (block == last)
                break;
        }
    }
    return extent;
}

} // namespace

void TablePageSplitter::SplitAtPageBreaks(QTextDocument& document)
{
    if (document.pageSize().height() <= 0)
        return;
    // Tables before the one looked at keep their place whatever is done to it, so each
    // table is looked at again only after a change to it.
    for (qsizetype at = 0;;) {
        const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
        if (at >= frames.size())
            return;
        auto* table = qobject_cast<QTextTable*>(frames[at]);
        const int row = table ? FirstRowOnALaterPage(document, *table) : -1;
        if (row < 0) {
            ++at;
        } else if (row > table->format().headerRowCount()) {
            if (!Split(document, *table, row))
                ++at;
        } else if (!StartsItsPage(document, *table)) {
            // Its head or first row would be cut: the whole table starts the next page.
            QTextTableFormat format = table->format();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            table->setFormat(format);
        } else {
            // A first row longer than a page: nothing keeps it whole.
            ++at;
        }
    }
}

int TablePageSplitter::FirstRowOnALaterPage(const QTextDocument& document, QTextTable& table)
{
    const int startPage = PageOf(document, RowExtent(document, table, 0).top);
    for (int row = 0; row < table.rows(); ++row)
        if (PageOf(document, RowExtent(document, table, row).bottom - kEdge) != startPage)
            return row;
    return -1;
}

bool TablePageSplitter::StartsItsPage(const QTextDocument& document, QTextTable& table)
{
    const QTextBlock before = document.findBlock(table.firstPosition()).previous();
    if (!before.isValid())
        return true;
    const qreal beforeBottom = document.documentLayout()->blockBoundingRect(before).bottom();
    return PageOf(document, beforeBottom - kEdge) != PageOf(document, RowExtent(document, table, 0).top);
}

bool TablePageSplitter::Split(QTextDocument& document, QTextTable& table, int row)
{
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
        return false;
    const int head = table.format().headerRowCount();
    rest->removeRows(head, row - head);
    table.removeRows(row, table.rows() - row);
    QTextTableFormat format = rest->format();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    rest->setFormat(format);
    return true;
}

} // namespace vell::qt
