#pragma once

class QTextDocument;

namespace vell::qt {

// Lets a line that is kept whole (white-space: nowrap, as a table's number and value
// cells are) wrap when it cannot stand on one line: in a table Qt would widen its column
// past the page's edge, where the text is cut, and squeeze the other columns to a few
// letters a line. A line that fits stays whole.
class OverlongLineWrapper {
public:
    // document: laid out from its start with no edit since (its page size just set, or
    // edited through paged_layout::Edit); it stays so.
    static void WrapOverlongLines(QTextDocument& document);

private:
    // Whether the document is wider than its page or a table holds a wrapped line. Else
    // every column has room for its lines, and each line kept whole fits.
    static bool IsCrowded(const QTextDocument& document);
};

} // namespace vell::qt
