/*
 * Works back from where Qt placed a table's text to where its rows and edges lie on one long page.
 * A row's top is the first text block's top less the cell's padding and, with collapsed borders,
 * half the line above; the table's start and end then add its outer line, padding, border, spacing
 * and margin. The row tops, start and end are worked out on the first request and kept.
 * DocumentTableRows keeps one reader for each table asked for, so its callers share those results.
 */
#include "controllers/report/TableRows.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vell::qt {

namespace {

// Qt rounds a row's height and the half of a collapsed outer line to whole units.
qreal Rounded(qreal value)
{
    // Halves go up: the half of a one-unit line, 0.5, becomes 1.
    return std::floor(value + 0.5);
}

QTextFormat::Property BorderProperty(bool top)
{
    return top ? QTextFormat::TableCellTopBorder : QTextFormat::TableCellBottomBorder;
}

QTextFormat::Property BorderStyleProperty(bool top)
{
    return top ? QTextFormat::TableCellTopBorderStyle : QTextFormat::TableCellBottomBorderStyle;
}

} // namespace

// Whether borders collapse is read once here, while the table's padding, border and margins are
// read from its format when needed.
TableRows::TableRows(const QTextDocument& document, QTextTable& table)
    : document_(document), table_(table), collapsed_(table.format().borderCollapse())
{
}

DocumentTableRows::DocumentTableRows(const QTextDocument& document) : document_(document) {}

const TableRows& DocumentTableRows::Of(QTextTable& table) const
{
    // The table's address is the key, and the reader holds a reference to the table, so the table
    // must outlive its entry.
    std::unique_ptr<TableRows>& rows = rows_[&table];
    if (!rows)
        rows = std::make_unique<TableRows>(document_, table);
    return *rows;
}

int TableRows::Count() const
{
    return table_.rows();
}

int TableRows::HeadCount() const
{
    // At least one row stays outside the head: a one-row table with a header count of 1 gives 0.
    // The clamp needs a table of at least one row.
    return std::clamp(table_.format().headerRowCount(), 0, Count() - 1);
}

qreal TableRows::Top() const
{
    if (top_)
        return *top_;
    const QTextTableFormat format = table_.format();
    qreal line = format.border();
    if (collapsed_) {
        qreal widest = 0;
        // No row lies above the first, so a cell's own edge is the whole line here.
        for (int column = 0; column < table_.columns(); ++column)
            widest = std::max(widest, EdgeWidth(table_.cellAt(0, column), true));
        line = Rounded(widest / 2);
    }
    const qreal spacing = collapsed_ ? 0 : format.cellSpacing();
    // For a collapsed one-unit grid with the first row at 20, no padding and a top margin of 4,
    // this gives 20 - 1 - 0 - 1 - 0 - 4 = 14.
    top_ = RowTop(0) - line - format.padding() - format.border() - spacing - format.topMargin();
    return *top_;
}

qreal TableRows::RowTop(int row) const
{
    // A row outside the table must not index the kept tops.
    if (row < 0 || row >= Count())
        return ReadRowTop(row);
    if (rowTops_.empty())
        rowTops_.assign(static_cast<std::size_t>(Count()), std::numeric_limits<qreal>::quiet_NaN());
    if (std::isnan(rowTops_[static_cast<std::size_t>(row)]))
        rowTops_[static_cast<std::size_t>(row)] = ReadRowTop(row);
    return rowTops_[static_cast<std::size_t>(row)];
}

qreal TableRows::ReadRowTop(int row) const
{
    qreal top = std::numeric_limits<qreal>::max();
    for (int column = 0; column < table_.columns(); ++column) {
        const QTextTableCell cell = table_.cellAt(row, column);
        // A spanning cell is returned for every place it covers; only the place where it begins
        // counts, or its top would be taken for a lower row's.
        if (cell.row() == row && cell.column() == column)
            top = std::min(top, BoxTop(cell));
    }
    // A row whose every cell begins above it starts where the one above ends.
    return top == std::numeric_limits<qreal>::max() && row > 0 ? RowTop(row - 1) : top;
}

qreal TableRows::EndAfter(int row) const
{
    // The next row's top already lies under the line between the two rows, so that line is
    // included.
    return row + 1 < Count() ? RowTop(row + 1) : End();
}

std::vector<QTextBlock> TableRows::Blocks(int row) const
{
    std::vector<QTextBlock> blocks;
    for (int column = 0; column < table_.columns(); ++column) {
        const QTextTableCell cell = table_.cellAt(row, column);
        if (cell.row() != row || cell.column() != column)
            continue;
        const QTextBlock last = LastBlock(cell);
        // The last block is compared after it is added, so a cell with a single block still yields
        // it.
        for (QTextBlock block = FirstBlock(cell); block.isValid(); block = block.next()) {
            blocks.push_back(block);
            if (block == last)
                break;
        }
    }
    return blocks;
}

QTextBlock TableRows::FirstBlock(const QTextTableCell& cell) const
{
    // Found from the cell's place: a cursor, as the cell gives its first and last, works out
    // where it stands in the block's lines, which takes longer than the rest of a row's read.
    return document_.findBlock(cell.firstPosition());
}

QTextBlock TableRows::LastBlock(const QTextTableCell& cell) const
{
    return document_.findBlock(cell.lastPosition());
}

qreal TableRows::BoxTop(const QTextTableCell& cell) const
{
    const qreal text = document_.documentLayout()->blockBoundingRect(FirstBlock(cell)).top();
    return text - Padding(cell, true) - (collapsed_ ? LineWidth(cell, true) / 2 : 0);
}

qreal TableRows::BoxHeight(const QTextTableCell& cell) const
{
    const QAbstractTextDocumentLayout* layout = document_.documentLayout();
    const qreal text =
        layout->blockBoundingRect(LastBlock(cell)).bottom() - layout->blockBoundingRect(FirstBlock(cell)).top();
    const qreal lines = collapsed_ ? (LineWidth(cell, true) + LineWidth(cell, false)) / 2 : 0;
    // Text of 14 with padding of 2 above and below and lines of 1 and 0 makes 18.5, rounded to 19.
    return Rounded(text + Padding(cell, true) + Padding(cell, false) + lines);
}

qreal TableRows::LineWidth(const QTextTableCell& cell, bool top) const
{
    // A cell that begins in row 2 and spans 3 rows has its lower neighbour in row 5. The
    // neighbour's facing edge is compared, hence the inverted flag below.
    const int neighbour = top ? cell.row() - 1 : cell.row() + cell.rowSpan();
    const qreal own = EdgeWidth(cell, top);
    if (neighbour < 0 || neighbour >= Count())
        return own;
    return std::max(own, EdgeWidth(table_.cellAt(neighbour, cell.column()), !top));
}

qreal TableRows::EdgeWidth(const QTextTableCell& cell, bool top) const
{
    // As Qt reads a collapsed edge: the cell's own border where it has a style, else the
    // table's one-unit grid when the table has a border, else none.
    const QTextFormat format = cell.format();
    // The style decides: a width without a style is passed over for the table's grid, and a style
    // without a width counts as 3 units.
    if (format.hasProperty(BorderStyleProperty(top)))
        return format.hasProperty(BorderProperty(top)) ? format.doubleProperty(BorderProperty(top)) : 3.0;
    return table_.format().border() >= 1 ? 1.0 : 0.0;
}

qreal TableRows::Padding(const QTextTableCell& cell, bool top) const
{
    const QTextFormat format = cell.format();
    const QTextFormat::Property property = top ? QTextFormat::TableCellTopPadding : QTextFormat::TableCellBottomPadding;
    // A padding set on the cell wins even when it is zero.
    return format.hasProperty(property) ? format.doubleProperty(property) : table_.format().cellPadding();
}

qreal TableRows::End() const
{
    if (end_)
        return *end_;
    const int last = Count() - 1;
    qreal height = 0;
    qreal widest = 0;
    for (int column = 0; column < table_.columns(); ++column) {
        const QTextTableCell cell = table_.cellAt(last, column);
        if (cell.column() != column)
            continue;
        // A cell reaching down from an earlier row adds no height, as its box starts higher up,
        // but its lower edge still counts towards the closing line.
        if (cell.row() == last)
            height = std::max(height, BoxHeight(cell));
        widest = std::max(widest, EdgeWidth(cell, false));
    }
    const QTextTableFormat format = table_.format();
    const qreal line = collapsed_ ? Rounded(widest / 2) : format.border();
    const qreal spacing = collapsed_ ? 0 : format.cellSpacing();
    // With collapsed borders, a last row at 100 and 19 high, a line of 1, padding 2, border 1 and
    // bottom margin 4 end at 100 + 19 + 1 + 4 + 1 + 0 + 4 = 129.
    end_ = RowTop(last) + height + line + 2 * format.padding() + format.border() + spacing + format.bottomMargin();
    return *end_;
}

} // namespace vell::qt
