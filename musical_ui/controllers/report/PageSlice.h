#pragma once

#include <QtGlobal>

namespace vell::qt {

// What one printed page shows of a document laid out as one long page: the band from top to
// bottom, under the band from headTop to headBottom (the head of a table that goes on from
// the page before) when there is one. In the document's units.
struct PageSlice {
    qreal top = 0;
    qreal bottom = 0;
    qreal headTop = 0;
    qreal headBottom = 0;

    qreal HeadHeight() const { return headBottom - headTop; }
};

} // namespace vell::qt
