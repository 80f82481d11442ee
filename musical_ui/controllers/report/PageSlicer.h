#pragma once

#include "controllers/report/PageSlice.h"

#include <QTextFrame>

#include <functional>
#include <vector>

class QTextBlock;
class QTextDocument;
class QTextTable;

namespace vell::qt {

class DocumentTableRows;

// Cuts a document laid out as one long page into the bands its printed pages show, each
// ending where its text, table row or line does. A table that runs onto the next page goes
// on there under its head, and the row before the break ends where its text does; a
// heading starts the next page when the first row (or line) it heads would; a paragraph
// that would run across a page's end starts the next page; a spacer at a page's top or foot
// is left out. Only what is too tall for a page of its own is cut inside, between its lines.
// Every page holds text, and every line of the document is on one page.
class PageSlicer {
public:
    // The user state of a heading's block (the style sheet's -qt-user-state).
    static constexpr int kHeadingState = 1;

    // document: laid out with a text width and no page height. pageHeight: a printed page in
    // the document's units, whose top and bottom keep the document's own margins free.
    // rows: of the document's tables, which keeps what was read for the printer's grids too.
    static std::vector<PageSlice> Slice(const QTextDocument& document, qreal pageHeight,
                                        const DocumentTableRows& rows);

private:
    PageSlicer(const QTextDocument& document, qreal pageHeight, const DocumentTableRows& rows);

    void AddBlock(QTextFrame::iterator item);
    void AddTable(QTextTable& table);
    void AddFrame(QTextFrame& frame);
    // Where what the heading heads must have ended for the heading to stay on its page: the
    // first body row of the first table that lists rows, with the lines before it, or the
    // whole section when it has no such table.
    qreal HeadingEnd(QTextFrame::iterator next) const;

    // Whether the band of the page can reach down to bottom.
    bool Fits(qreal bottom) const;
    // The blocks whose lines a cut must not cross, read only when something is cut.
    using Blocks = std::function<std::vector<QTextBlock>()>;

    // Puts what lies between top and bottom on the page, which begins there when it is
    // still empty; what is too tall for an empty page goes on over the next pages, cut
    // between the lines of blocks, under head when one is given.
    void Place(qreal top, qreal bottom, const Blocks& blocks, const PageSlice& head = {});
    void ClosePage();
    // The lowest place at or above limit, below top, that no line of the blocks crosses;
    // limit when there is none.
    qreal CutAbove(const std::vector<QTextBlock>& blocks, qreal top, qreal limit) const;

    const QTextDocument& document_;
    const DocumentTableRows& tableRows_;
    qreal room_;
    std::vector<PageSlice> pages_;
    PageSlice page_;
    bool filled_ = false;
};

} // namespace vell::qt
