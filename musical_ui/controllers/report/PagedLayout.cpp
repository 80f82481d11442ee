#include "controllers/report/PagedLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

namespace vell::qt::paged_layout {

void Edit(QTextDocument& document, const std::function<void()>& edit)
{
    // A document without a page size is not laid out; setting the size again lays it out
    // from its start, and its size is known once that layout has run to the end.
    const QSizeF pageSize = document.pageSize();
    document.setPageSize(QSizeF());
    edit();
    document.setPageSize(pageSize);
    document.documentLayout()->documentSize();
}

} // namespace vell::qt::paged_layout
