#include "controllers/report/PagePrinter.h"

#include "controllers/report/TableRows.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>

namespace vell::qt {

namespace {

constexpr qreal kTouch = 0.5;

// Draws the document's band from top to bottom with its top at y on the page.
void DrawBand(const QTextDocument& document, const std::vector<TableGrid>& grids, const DocumentTableRows& rows,
              QPainter& painter, qreal top, qreal bottom, qreal y, qreal width)
{
    const QRectF band(0, top, width, bottom - top);
    painter.save();
    painter.translate(0, y - top);
    painter.setClipRect(band);
    QAbstractTextDocumentLayout::PaintContext context;
    // Qt draws what only touches its clip too, cut away but still in the file as text: what
    // begins where the band ends, or ends where it begins, is left out.
    context.clip = band.adjusted(0, kTouch, 0, -kTouch);
    // Black text whatever the platform's palette, as on printed paper.
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    for (const TableGrid& grid : grids)
        grid.Draw(document, rows, painter, context.clip);
    painter.restore();
}

} // namespace

bool PagePrinter::Print(const QTextDocument& document, const std::vector<PageSlice>& pages, const QSizeF& pageSize,
                        QPagedPaintDevice& device, const std::vector<TableGrid>& grids,
                        const DocumentTableRows& rows)
{
    QPainter painter(&device);
    if (!painter.isActive())
        return false;
    painter.scale(device.width() / pageSize.width(), device.height() / pageSize.height());
    const qreal margin = document.rootFrame()->frameFormat().topMargin();
    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (page > 0 && !device.newPage())
            return false;
        const PageSlice& slice = pages[page];
        if (slice.HeadHeight() > 0)
            DrawBand(document, grids, rows, painter, slice.headTop, slice.headBottom, margin, pageSize.width());
        DrawBand(document, grids, rows, painter, slice.top, slice.bottom, margin + slice.HeadHeight(), pageSize.width());
    }
    return true;
}

} // namespace vell::qt
