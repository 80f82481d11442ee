#pragma once

#include <QTextBlock>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QTextDocument;
class QTextTable;
class QTextTableCell;

namespace vell::qt {

// The rows of a table as they are drawn in a document laid out as one long page, read from
// the places of the cells' text and the cells' padding and borders, as Qt lays a table out
// with collapsed borders: the line between two rows is drawn at the foot of the upper row's
// box, the line above the first row just above it and the line under the last row just
// below it. Each place is read when first asked, and kept: most tables are read at their
// start and end only. The document's layout must not change while the rows are read.
class TableRows {
public:
    TableRows(const QTextDocument& document, QTextTable& table);

    int Count() const;
    // The rows repeated at the top of each page the table goes on to; fewer than Count().
    int HeadCount() const;
    // The top of the line above the first row.
    qreal Top() const;
    // Where the row's box begins, under the line that parts it from the row above.
    qreal RowTop(int row) const;
    // Where the table's drawing ends when the row is the last one on its page: below the
    // line under the row.
    qreal EndAfter(int row) const;
    // The blocks of the cells that begin in the row.
    std::vector<QTextBlock> Blocks(int row) const;

private:
    qreal ReadRowTop(int row) const;
    // The blocks of the cell's first and last text.
    QTextBlock FirstBlock(const QTextTableCell& cell) const;
    QTextBlock LastBlock(const QTextTableCell& cell) const;
    // The top of the cell's box and the height Qt gives it: its text, padding and half of
    // the collapsed lines above and below it.
    qreal BoxTop(const QTextTableCell& cell) const;
    qreal BoxHeight(const QTextTableCell& cell) const;
    // The width of the line drawn on the cell's top (or bottom) edge: the wider of the
    // cell's own and its neighbour's.
    qreal LineWidth(const QTextTableCell& cell, bool top) const;
    qreal EdgeWidth(const QTextTableCell& cell, bool top) const;
    qreal Padding(const QTextTableCell& cell, bool top) const;
    // The table's end below its last row: the row's box, the line under it, the table's
    // own padding, border and bottom margin.
    qreal End() const;

    const QTextDocument& document_;
    QTextTable& table_;
    bool collapsed_;
    // The places read so far; a row's top is unread while it is not a number.
    mutable std::vector<qreal> rowTops_;
    mutable std::optional<qreal> top_;
    mutable std::optional<qreal> end_;
};

// The rows of the tables of one laid-out document, each table's read for all that ask: the
// page slicer and the printer's table grids read the same rows.
class DocumentTableRows {
public:
    explicit DocumentTableRows(const QTextDocument& document);

    const TableRows& Of(QTextTable& table) const;

private:
    const QTextDocument& document_;
    mutable std::unordered_map<const QTextTable*, std::unique_ptr<TableRows>> rows_;
};

} // namespace vell::qt
