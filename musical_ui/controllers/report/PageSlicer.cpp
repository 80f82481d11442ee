#include "controllers/report/PageSlicer.h"

#include "controllers/report/TableRows.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <limits>

namespace vell::qt {

namespace {

// Qt keeps places in 64ths of a unit: two places closer than that are one.
constexpr qreal kEdge = 1.0 / 64;

// Shows nothing: spaces only, or no text at all.
bool IsBlank(const QTextBlock& block)
{
    const QString text = block.text();
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

bool IsHeading(const QTextBlock& block)
{
    return block.userState() == PageSlicer::kHeadingState;
}

std::vector<QTextBlock> BlocksOf(const TableRows& rows, int first, int last)
{
    std::vector<QTextBlock> blocks;
    for (int row = first; row <= last; ++row) {
        const std::vector<QTextBlock> more = rows.Blocks(row);
        blocks.insert(blocks.end(), more.begin(), more.end());
    }
    return blocks;
}

// The last row from first on after which the table ends at or above limit; first - 1 when
// none does. The ends only grow from row to row.
int LastRowEndingAbove(const TableRows& rows, int first, qreal limit)
{
    int low = first;
    int high = rows.Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (rows.EndAfter(middle) <= limit + kEdge)
            low = middle + 1;
        else
            high = middle;
    }
    return low - 1;
}

} // namespace

std::vector<PageSlice> PageSlicer::Slice(const QTextDocument& document, qreal pageHeight,
                                         const DocumentTableRows& rows)
{
    PageSlicer slicer(document, pageHeight, rows);
    for (QTextFrame::iterator item = document.rootFrame()->begin(); !item.atEnd(); ++item) {
        if (auto* table = qobject_cast<QTextTable*>(item.currentFrame()))
            slicer.AddTable(*table);
        else if (item.currentFrame())
            slicer.AddFrame(*item.currentFrame());
        else
            slicer.AddBlock(item);
    }
    slicer.ClosePage();
    return std::move(slicer.pages_);
}

PageSlicer::PageSlicer(const QTextDocument& document, qreal pageHeight, const DocumentTableRows& rows)
    : document_(document), tableRows_(rows)
{
    const QTextFrameFormat root = document.rootFrame()->frameFormat();
    room_ = pageHeight - root.topMargin() - root.bottomMargin();
}

void PageSlicer::AddBlock(QTextFrame::iterator item)
{
    const QTextBlock block = item.currentBlock();
    if (!block.isVisible())
        return;
    const QRectF rect = document_.documentLayout()->blockBoundingRect(block);
    if (IsBlank(block)) {
        // A spacer only parts what is around it on a page: it opens no page, and one that
        // reaches past a page's end ends that page. (Qt's empty blocks beside its tables lie
        // inside them.)
        if (filled_ && !Fits(rect.bottom()))
            ClosePage();
        return;
    }
    qreal end = rect.bottom();
    if (IsHeading(block))
        end = std::max(end, HeadingEnd(++item));
    if (filled_ && !Fits(end))
        ClosePage();
    Place(rect.top(), rect.bottom(), [&] { return std::vector<QTextBlock>{block}; });
}

void PageSlicer::AddTable(QTextTable& table)
{
    const TableRows& rows = tableRows_.Of(table);
    const int head = rows.HeadCount();
    const int count = rows.Count();
    // Most tables stand on the page where they start: their rows need not be read.
    const qreal top = rows.Top();
    const qreal end = rows.EndAfter(count - 1);
    if (filled_ ? Fits(end) : end - top <= room_ + kEdge) {
        Place(top, end, {});
        return;
    }
    // The rows from the break on go on under the table's head.
    PageSlice underHead;
    if (head > 0) {
        underHead.headTop = top;
        underHead.headBottom = rows.RowTop(head);
    }
    int first = 0;
    while (first < count) {
        // A page holds the table's head together with its first body row.
        const int least = std::max(first, head);
        const PageSlice& pageHead = first > 0 ? underHead : PageSlice{};
        const qreal from = first > 0 ? rows.RowTop(first) : top;
        const qreal limit = filled_ ? page_.top + room_ - page_.HeadHeight() : from + room_ - pageHead.HeadHeight();
        const int last = LastRowEndingAbove(rows, least, limit);
        if (last < least && filled_) {
            ClosePage();
            continue;
        }
        // Rows too tall for a page of their own are cut between their lines.
        const int through = std::max(last, least);
        Place(from, rows.EndAfter(through), [&] { return BlocksOf(rows, first, through); }, pageHead);
        first = through + 1;
        if (first < count)
            ClosePage();
    }
}

void PageSlicer::AddFrame(QTextFrame& frame)
{
    const QRectF rect = document_.documentLayout()->frameBoundingRect(&frame);
    if (filled_ && !Fits(rect.bottom()))
        ClosePage();
    Place(rect.top(), rect.bottom(), {});
}

qreal PageSlicer::HeadingEnd(QTextFrame::iterator next) const
{
    qreal end = std::numeric_limits<qreal>::lowest();
    for (; !next.atEnd(); ++next) {
        if (auto* table = qobject_cast<QTextTable*>(next.currentFrame())) {
            const TableRows& rows = tableRows_.Of(*table);
            const int head = rows.HeadCount();
            if (head > 0 || rows.Count() > 1)
                return std::max(end, rows.EndAfter(head));
            end = rows.EndAfter(rows.Count() - 1);
        } else if (next.currentFrame()) {
            end = document_.documentLayout()->frameBoundingRect(next.currentFrame()).bottom();
        } else {
            const QTextBlock block = next.currentBlock();
            if (IsHeading(block))
                break;
            if (block.isVisible() && !IsBlank(block))
                end = document_.documentLayout()->blockBoundingRect(block).bottom();
        }
    }
    return end;
}

bool PageSlicer::Fits(qreal bottom) const
{
    return !filled_ || bottom <= page_.top + room_ - page_.HeadHeight() + kEdge;
}

void PageSlicer::Place(qreal top, qreal bottom, const Blocks& blocks, const PageSlice& head)
{
    while (true) {
        if (!filled_) {
            page_ = head;
            page_.top = top;
        }
        const qreal limit = page_.top + room_ - page_.HeadHeight();
        if (bottom <= limit + kEdge) {
            page_.bottom = bottom;
            filled_ = true;
            return;
        }
        const qreal cut = CutAbove(blocks ? blocks() : std::vector<QTextBlock>{}, top, limit);
        page_.bottom = cut;
        filled_ = true;
        ClosePage();
        top = cut;
    }
}

void PageSlicer::ClosePage()
{
    if (filled_)
        pages_.push_back(page_);
    page_ = {};
    filled_ = false;
}

qreal PageSlicer::CutAbove(const std::vector<QTextBlock>& blocks, qreal top, qreal limit) const
{
    // A line that crosses the cut moves it up to the line's top, which another block's line
    // may cross in turn.
    qreal cut = limit;
    for (bool moved = true; moved;) {
        moved = false;
        for (const QTextBlock& block : blocks) {
            const QTextLayout* lines = block.layout();
            const qreal origin =
                document_.documentLayout()->blockBoundingRect(block).top() - lines->boundingRect().top();
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                const qreal lineTop = origin + line.y();
                if (lineTop < cut - kEdge && lineTop + line.height() > cut + kEdge) {
                    cut = lineTop;
                    moved = true;
                }
            }
        }
    }
    return cut > top + kEdge ? cut : limit;
}

} // namespace vell::qt
