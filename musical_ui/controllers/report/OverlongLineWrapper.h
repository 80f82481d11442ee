#pragma once

#include <QtGlobal>

class QTextDocument;
class QTextTable;

namespace vell::qt {

// Lets the lines that are kept whole (white-space: nowrap, as a table's number and value
// cells are) wrap in a table where one cannot stand on one line: there Qt would widen its
// column past the page's edge, where the text is cut, and squeeze the other columns to a few
// letters a line. In such a table every line may wrap between its words; a line that fits
// its column still stands on one. The other tables keep their lines whole.
class OverlongLineWrapper {
public:
    // document: laid out with a text width and no page height, so that a change to one table
    // lays out that table again and only moves what follows it; it stays laid out.
    static void WrapOverlongLines(QTextDocument& document);
    // Before the document is laid out, at the width it will be laid out at: lets the lines of
    // each table whose lines kept whole make it far wider than the page's text, whatever its
    // other columns. Such a table is laid out once, wrapped, instead
    // of laid out and laid out again; WrapOverlongLines() still finds the others.
    static void WrapSurelyOverlongLines(QTextDocument& document, qreal textWidth);

private:
    class LetterWidths;

    // Whether the table is wider than the page's text or holds a wrapped line. Else each of
    // its columns has room for its lines, and each line kept whole fits.
    static bool IsCrowded(const QTextDocument& document, QTextTable& table, qreal width);
    // Whether the table, not yet laid out, is far wider than width for the lines it keeps
    // whole, measured with their fonts, and its cells' padding.
    static bool IsSurelyTooWide(const QTextDocument& document, const QTextTable& table, qreal width,
                                LetterWidths& letters);
    static void LetLinesWrap(QTextDocument& document, QTextTable& table);
};

} // namespace vell::qt
