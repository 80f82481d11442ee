#pragma once

#include <QColor>

#include <vector>

class QPainter;
class QRectF;
class QTextDocument;
class QTextTable;

namespace vell::qt {

class DocumentTableRows;
class TableRows;

// The lines of a table whose borders collapse, drawn by the printer instead of Qt. Qt works
// out each collapsed line anew, from the cell and its neighbours' formats, for every cell it
// lays out or draws, which took most of the time a report is printed in; so such a table is
// laid out with separate borders of the same geometry instead (each cell's padding takes the
// half of each line around it that Qt gives it, the table's margins the outer halves), and
// its lines are drawn here as Qt draws them: each cell its four edges, one unit wide, the
// line above it and the one left of it just outside its box, the line under it and the one
// right of it just inside, and the last row of a table's head only the line under it.
class TableGrid {
public:
    // Before the document is laid out. Every table of the document's top level whose borders
    // collapse is given separate borders of the same geometry; those with lines, kept to the
    // shape this class draws (solid lines of one unit and one colour around each body cell,
    // none in the head), are returned to be drawn. A table of any other lines keeps its
    // collapsed borders, for Qt to draw.
    static std::vector<TableGrid> SeparateCollapsedBorders(QTextDocument& document);

    // Draws the lines of the cells Qt draws for the clip (in the document's units, of a
    // document laid out as one long page, as QAbstractTextDocumentLayout::draw takes it).
    // rows: of the laid-out document. The lines that meet end to end are drawn as one: a
    // row's line across the table, a column's line down the rows drawn.
    void Draw(const QTextDocument& document, const DocumentTableRows& rows, QPainter& painter,
              const QRectF& clip) const;

private:
    TableGrid(QTextTable& table, const QColor& color, int headRows);

    // Where Qt draws the table's rows and columns: the top of each row and, last, the foot
    // of the last one; the left of each column and, last, the right of the last one; and
    // where the cells of each row begin.
    void Measure(const QTextDocument& document, const TableRows& rows) const;
    // Whether a line parts the row's cells at the column's left (or, past the last column,
    // ends the row there).
    bool Parts(int row, int column) const;

    QTextTable* table_;
    QColor color_;
    int headRows_;
    mutable std::vector<qreal> rowTops_;
    mutable std::vector<qreal> columnLefts_;
    // Row by row, for each column and the end past the last: whether a cell begins there.
    mutable std::vector<bool> starts_;
};

} // namespace vell::qt
