#pragma once

#include <QTextFrame>

class QTextBlock;
class QTextDocument;
class QTextTable;

namespace vell::qt {

// Keeps the tables and lines of a paged text document whole at page breaks, and each
// heading with the start of what it heads. Where a table runs onto the next page, Qt's
// layout stretches the row before the break down to the page's bottom margin, or lets a
// row run across the break; instead, the rows from the break on become a table of their
// own, with the same head, on the next page. A heading whose first row (or line) would
// fall on the next page starts that page, as does a paragraph that would run across the
// break; a spacer at a page's top or foot is left out.
class TablePageSplitter {
public:
    // The user state of a heading's block (the style sheet's -qt-user-state).
    static constexpr int kHeadingState = 1;

    // document: laid out from its start with no edit since (its page size just set, or
    // edited through paged_layout::Edit); it stays so, ready to print.
    static void SplitAtPageBreaks(QTextDocument& document);

private:
    // Each puts a page break where one is needed before or inside its item; true when it
    // changed the document.
    static bool KeepTableWhole(QTextDocument& document, QTextTable& table);
    static bool KeepHeadingWithItsStart(QTextDocument& document, const QTextBlock& heading,
                                        QTextFrame::iterator next);
    static bool KeepBlockOnOnePage(QTextDocument& document, QTextBlock block);
    // The first row that reaches past the page on which the table starts, or -1.
    static int FirstRowOnALaterPage(const QTextDocument& document, QTextTable& table);
    // Whether the item at position, whose text begins at top, starts a page: what comes
    // before it (hidden blocks aside) ends on an earlier one.
    static bool StartsItsPage(const QTextDocument& document, int position, qreal top);
    // The rows from row on go into a copy of the table after it, which starts a page;
    // false when no copy could be made.
    static bool Split(QTextDocument& document, QTextTable& table, int row);
};

} // namespace vell::qt
