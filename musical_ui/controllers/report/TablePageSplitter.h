#pragma once

class QTextDocument;
class QTextTable;

namespace vell::qt {

// Keeps the tables of a paged text document whole at page breaks. Where a table runs
// onto the next page, Qt's layout stretches the row before the break down to the page's
// bottom margin, or lets a row run across the break; instead, the rows from the break
// on become a table of their own, with the same head, on the next page.
class TablePageSplitter {
public:
    // document: laid out on pages (its page size set); its top-level tables are split.
    static void SplitAtPageBreaks(QTextDocument& document);

private:
    // The first row that reaches past the page on which the table starts, or -1.
    static int FirstRowOnALaterPage(const QTextDocument& document, QTextTable& table);
    static bool StartsItsPage(const QTextDocument& document, QTextTable& table);
    // The rows from row on go into a copy of the table after it, which starts a page;
    // false when no copy could be made.
    static bool Split(QTextDocument& document, QTextTable& table, int row);
};

} // namespace vell::qt
