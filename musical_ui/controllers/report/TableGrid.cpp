#include "controllers/report/TableGrid.h"

#include "controllers/report/TableRows.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace vell::qt {

namespace {

enum Side { kTop, kRight, kBottom, kLeft };
constexpr std::array<Side, 4> kSides = {kTop, kRight, kBottom, kLeft};

Side Opposite(Side side)
{
    return static_cast<Side>((side + 2) % 4);
}

QTextFormat::Property WidthProperty(Side side)
{
    static constexpr QTextFormat::Property properties[] = {
        QTextFormat::TableCellTopBorder, QTextFormat::TableCellRightBorder, QTextFormat::TableCellBottomBorder,
        QTextFormat::TableCellLeftBorder};
    return properties[side];
}

QTextFormat::Property StyleProperty(Side side)
{
    static constexpr QTextFormat::Property properties[] = {
        QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellRightBorderStyle,
        QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellLeftBorderStyle};
    return properties[side];
}

QTextFormat::Property BrushProperty(Side side)
{
    static constexpr QTextFormat::Property properties[] = {
        QTextFormat::TableCellTopBorderBrush, QTextFormat::TableCellRightBorderBrush,
        QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellLeftBorderBrush};
    return properties[side];
}

QTextFormat::Property PaddingProperty(Side side)
{
    static constexpr QTextFormat::Property properties[] = {
        QTextFormat::TableCellTopPadding, QTextFormat::TableCellRightPadding, QTextFormat::TableCellBottomPadding,
        QTextFormat::TableCellLeftPadding};
    return properties[side];
}

// A cell's own edge as Qt reads it in a table without a border of its own: the width the
// cell's format gives where it sets a style (three units where it gives none), else none.
struct Edge {
    qreal width = 0;
    int style = QTextFrameFormat::BorderStyle_None;
    QColor color;
};

Edge OwnEdge(const QTextFormat& format, Side side)
{
    if (!format.hasProperty(StyleProperty(side)))
        return {};
    Edge edge;
    edge.style = format.intProperty(StyleProperty(side));
    edge.width = format.hasProperty(WidthProperty(side)) ? format.doubleProperty(WidthProperty(side)) : 3.0;
    // Qt draws a line without a brush black.
    const QBrush brush = format.brushProperty(BrushProperty(side));
    edge.color = brush.style() == Qt::NoBrush ? QColor(Qt::black) : brush.color();
    return edge;
}

// The cells of a table with their places, formats and edges, each read once: Qt's table
// cells look their row, column and format up anew at every call.
class Cells {
public:
    struct Cell {
        QTextTableCell cell;
        QTextFormat format;
        int row;
        int column;
        int rowSpan;
        int columnSpan;
        std::array<Edge, 4> edges;
    };

    explicit Cells(const QTextTable& table) : rows_(table.rows()), columns_(table.columns())
    {
        covering_.resize(static_cast<std::size_t>(rows_) * columns_);
        for (int row = 0; row < rows_; ++row)
            for (int column = 0; column < columns_; ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                const int cellRow = cell.row();
                const int cellColumn = cell.column();
                if (cellRow != row || cellColumn != column) {
                    covering_[Index(row, column)] = covering_[Index(cellRow, cellColumn)];
                    continue;
                }
                // The spans from the format read here: the cell reads its format anew for each.
                const QTextCharFormat format = cell.format();
                Cell read{cell, format, row, column, format.tableCellRowSpan(), format.tableCellColumnSpan(), {}};
                for (const Side side : kSides)
                    read.edges[side] = OwnEdge(read.format, side);
                covering_[Index(row, column)] = cells_.size();
                cells_.push_back(read);
            }
    }

    const std::vector<Cell>& All() const { return cells_; }
    // The cell that covers the place; none outside the table.
    const Cell* At(int row, int column) const
    {
        if (row < 0 || column < 0 || row >= rows_ || column >= columns_)
            return nullptr;
        return &cells_[covering_[Index(row, column)]];
    }
    // The cell next to the cell's side, where Qt looks for it: in the cell's first row or column.
    const Cell* Adjacent(const Cell& cell, Side side) const
    {
        switch (side) {
        case kTop:
            return At(cell.row - 1, cell.column);
        case kBottom:
            return At(cell.row + cell.rowSpan, cell.column);
        case kLeft:
            return At(cell.row, cell.column - 1);
        case kRight:
            return At(cell.row, cell.column + cell.columnSpan);
        }
        return nullptr;
    }

private:
    std::size_t Index(int row, int column) const { return static_cast<std::size_t>(row) * columns_ + column; }

    int rows_;
    int columns_;
    std::vector<std::size_t> covering_;
    std::vector<Cell> cells_;
};

// The width Qt gives the collapsed line on the cell's side: the widest of the cell's own
// edge, its neighbour's and, where the neighbour starts before the cell, the edge of the
// cell beyond the neighbour on that line.
qreal LineWidth(const Cells& cells, const Cells::Cell& cell, Side side)
{
    qreal width = cell.edges[side].width;
    const Cells::Cell* next = cells.Adjacent(cell, side);
    if (!next)
        return width;
    width = std::max(width, next->edges[Opposite(side)].width);
    const bool vertical = side == kLeft || side == kRight;
    if (vertical ? next->row != cell.row : next->column != cell.column)
        if (const Cells::Cell* beyond = cells.Adjacent(*next, Opposite(side)))
            width = std::max(width, beyond->edges[side].width);
    return width;
}

// Qt rounds half of a table's widest outer line to whole units.
qreal Rounded(qreal value)
{
    return std::floor(value + 0.5);
}

// The colour of the lines when the table's lines are all of the shape drawn here: none in
// the head, one solid unit of one colour on every side of every other cell; nothing when
// they are not, or when the table has no lines at all.
std::optional<QColor> GridColor(const Cells& cells, int headRows, bool& lined)
{
    lined = false;
    std::optional<QColor> color;
    bool grid = headRows > 0;
    for (const Cells::Cell& cell : cells.All())
        for (const Edge& edge : cell.edges) {
            const bool drawn = edge.width > 0 && edge.style != QTextFrameFormat::BorderStyle_None;
            lined = lined || drawn;
            if (cell.row < headRows) {
                grid = grid && edge.width == 0;
                continue;
            }
            grid = grid && drawn && edge.width == 1 && edge.style == QTextFrameFormat::BorderStyle_Solid &&
                   (!color || *color == edge.color);
            color = edge.color;
        }
    if (!grid || !lined)
        return std::nullopt;
    return color;
}

// Gives the table separate borders with the geometry of its collapsed ones.
void Separate(QTextTable& table, const Cells& cells)
{
    QTextTableFormat format = table.format();
    // Each outer half line widens the table's margin, by Qt's rounding of the widest one.
    std::array<qreal, 4> outer{};
    for (const Cells::Cell& cell : cells.All()) {
        if (cell.row == 0)
            outer[kTop] = std::max(outer[kTop], cell.edges[kTop].width);
        if (cell.row + cell.rowSpan == table.rows())
            outer[kBottom] = std::max(outer[kBottom], cell.edges[kBottom].width);
        if (cell.column == 0)
            outer[kLeft] = std::max(outer[kLeft], cell.edges[kLeft].width);
        if (cell.column + cell.columnSpan == table.columns())
            outer[kRight] = std::max(outer[kRight], cell.edges[kRight].width);
    }
    for (const Cells::Cell& cell : cells.All()) {
        QTextTableCellFormat cellFormat = cell.format.toTableCellFormat();
        for (const Side side : kSides) {
            const qreal own = cellFormat.hasProperty(PaddingProperty(side))
                                  ? cellFormat.doubleProperty(PaddingProperty(side))
                                  : format.cellPadding();
            cellFormat.setProperty(PaddingProperty(side), own + LineWidth(cells, cell, side) / 2);
            cellFormat.clearProperty(StyleProperty(side));
            cellFormat.clearProperty(WidthProperty(side));
            cellFormat.clearProperty(BrushProperty(side));
        }
        QTextTableCell(cell.cell).setFormat(cellFormat);
    }
    format.setBorderCollapse(false);
    format.setCellSpacing(0);
    format.setTopMargin(format.topMargin() + Rounded(outer[kTop] / 2));
    format.setRightMargin(format.rightMargin() + Rounded(outer[kRight] / 2));
    format.setBottomMargin(format.bottomMargin() + Rounded(outer[kBottom] / 2));
    format.setLeftMargin(format.leftMargin() + Rounded(outer[kLeft] / 2));
    table.setFormat(format);
}

} // namespace

TableGrid::TableGrid(QTextTable& table, const QColor& color, int headRows)
    : table_(&table), color_(color), headRows_(headRows)
{
}

std::vector<TableGrid> TableGrid::SeparateCollapsedBorders(QTextDocument& document)
{
    std::vector<TableGrid> grids;
    // One block of edits: the document reports one change, not one for each cell.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || table->rows() == 0 || table->columns() == 0)
            continue;
        const QTextTableFormat format = table->format();
        // A table with a border of its own draws a grid of its own, and one with padding is
        // measured otherwise than Measure() reads it.
        if (!format.borderCollapse() || format.border() != 0 || format.padding() != 0)
            continue;
        const Cells cells(*table);
        // Nor are row spans, nor a column in which no cell starts.
        std::vector<bool> started(static_cast<std::size_t>(table->columns()), false);
        bool rowSpans = false;
        for (const Cells::Cell& cell : cells.All()) {
            started[static_cast<std::size_t>(cell.column)] = true;
            rowSpans = rowSpans || cell.rowSpan != 1;
        }
        if (rowSpans || std::find(started.begin(), started.end(), false) != started.end())
            continue;
        const int headRows = std::clamp(format.headerRowCount(), 0, table->rows() - 1);
        bool lined = false;
        const std::optional<QColor> color = GridColor(cells, headRows, lined);
        if (lined && !color)
            continue;
        Separate(*table, cells);
        if (color)
            grids.push_back(TableGrid(*table, *color, headRows));
    }
    cursor.endEditBlock();
    return grids;
}

void TableGrid::Measure(const QTextDocument& document, const TableRows& rows) const
{
    const QTextTableFormat format = table_->format();
    const int last = rows.Count() - 1;
    const int columns = table_->columns();
    // Qt draws a table from its place rounded to whole units.
    const qreal top = rows.Top();
    const qreal down = std::round(top) - top;
    for (int row = 0; row <= last; ++row)
        rowTops_.push_back(rows.RowTop(row) + down);
    rowTops_.push_back(rows.EndAfter(last) - format.bottomMargin() + down);

    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    starts_.assign(static_cast<std::size_t>(last + 1) * (columns + 1), false);
    columnLefts_.assign(static_cast<std::size_t>(columns), 0);
    std::vector<bool> placed(static_cast<std::size_t>(columns), false);
    for (int row = 0; row <= last; ++row)
        for (int column = 0; column < columns; ++column) {
            const QTextTableCell cell = table_->cellAt(row, column);
            if (cell.column() != column)
                continue;
            starts_[static_cast<std::size_t>(row) * (columns + 1) + column] = true;
            // A column's left is read from the first cell that begins in it.
            if (placed[static_cast<std::size_t>(column)])
                continue;
            placed[static_cast<std::size_t>(column)] = true;
            columnLefts_[static_cast<std::size_t>(column)] =
                layout->blockBoundingRect(document.findBlock(cell.firstPosition())).left() -
                cell.format().doubleProperty(QTextFormat::TableCellLeftPadding);
        }
    const qreal tableLeft = columnLefts_.front() - format.leftMargin();
    columnLefts_.push_back(tableLeft + layout->frameBoundingRect(table_).width() - format.rightMargin());
    const qreal right = std::round(tableLeft) - tableLeft;
    for (qreal& left : columnLefts_)
        left += right;
}

bool TableGrid::Parts(int row, int column) const
{
    const int columns = static_cast<int>(columnLefts_.size()) - 1;
    return column == 0 || column == columns || starts_[static_cast<std::size_t>(row) * (columns + 1) + column];
}

void TableGrid::Draw(const QTextDocument& document, const DocumentTableRows& tableRows, QPainter& painter,
                     const QRectF& clip) const
{
    if (rowTops_.empty())
        Measure(document, tableRows.Of(*table_));
    const int rows = static_cast<int>(rowTops_.size()) - 1;
    const int columns = static_cast<int>(columnLefts_.size()) - 1;
    const qreal left = columnLefts_.front();
    const qreal right = columnLefts_.back();
    // Qt draws a cell whose box, widened by half of each line around it, overlaps the clip.
    // Each body cell has its four edges, one unit wide: the line above it and the one left
    // of it just outside its box, the line under it and the one right of it just inside.
    // The rows drawn follow each other; of the body rows, first to last.
    int first = rows;
    int last = -1;
    const auto below = std::upper_bound(rowTops_.begin() + 1, rowTops_.end(), clip.top() - 1);
    for (int row = static_cast<int>(below - rowTops_.begin()) - 1; row < rows; ++row) {
        const qreal top = rowTops_[row];
        const qreal bottom = rowTops_[row + 1];
        const bool body = row >= headRows_;
        const bool overBody = row + 1 == headRows_;
        if (top - (body ? 0.5 : 0.0) >= clip.bottom())
            break;
        if (bottom + (body || overBody ? 0.5 : 0.0) <= clip.top())
            continue;
        // The last row of the head has the line under it only, across the table.
        if (overBody)
            painter.fillRect(QRectF(left, bottom - 1, right - left, 1), color_);
        if (!body)
            continue;
        first = std::min(first, row);
        last = row;
    }
    if (last < 0)
        return;
    // The line above each row, across the table but for the column lines' unit at its
    // right end, which the line down the table's right draws. Where cells meet, the line
    // down between them fills it.
    for (int row = first; row <= last; ++row)
        painter.fillRect(QRectF(left, rowTops_[row] - 1, right - 1 - left, 1), color_);
    // The line under the last row drawn, when no row drawn below starts with it: the side
    // lines of the table's last row reach down to its foot and fill it where cells meet,
    // but those of any other row end above it, where the line breaks.
    const qreal foot = rowTops_[last + 1] - 1;
    if (last + 1 == rows) {
        painter.fillRect(QRectF(left, foot, right - 1 - left, 1), color_);
    } else {
        for (int column = 0; column < columns;) {
            int next = column + 1;
            while (!Parts(last, next))
                ++next;
            painter.fillRect(QRectF(columnLefts_[column], foot, columnLefts_[next] - 1 - columnLefts_[column], 1),
                             color_);
            column = next;
        }
    }
    // The lines down between cells, each over the rows drawn in which it parts cells.
    const qreal end = rowTops_[last + 1] - 1 + (last + 1 == rows ? 1 : 0);
    for (int column = 0; column <= columns; ++column) {
        const qreal x = columnLefts_[column] - 1;
        for (int row = first; row <= last;) {
            if (!Parts(row, column)) {
                ++row;
                continue;
            }
            int through = row;
            while (through < last && Parts(through + 1, column))
                ++through;
            const qreal bottom = through == last ? end : rowTops_[through + 1] - 1;
            painter.fillRect(QRectF(x, rowTops_[row] - 1, 1, bottom - (rowTops_[row] - 1)), color_);
            row = through + 1;
        }
    }
}

} // namespace vell::qt
