#pragma once

#include "controllers/report/PageSlice.h"
#include "controllers/report/TableGrid.h"

#include <QSizeF>

#include <vector>

class QPagedPaintDevice;
class QTextDocument;

namespace vell::qt {

class DocumentTableRows;

// Prints the bands of a document laid out as one long page, each on a page of its own: a
// table's head above the band when it has one, both below the page's top margin (the
// document's own). The document's page is scaled to the device's page as Qt prints a
// document laid out in pages. The lines of the tables whose grids are given are drawn over
// the document's drawing of each band.
class PagePrinter {
public:
    // pageSize: the document's page, in its units; rows: of the document's tables. False
    // when the device cannot be painted on.
    static bool Print(const QTextDocument& document, const std::vector<PageSlice>& pages, const QSizeF& pageSize,
                      QPagedPaintDevice& device, const std::vector<TableGrid>& grids, const DocumentTableRows& rows);
};

} // namespace vell::qt
