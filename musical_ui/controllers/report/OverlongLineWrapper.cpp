#include "controllers/report/OverlongLineWrapper.h"

#include "controllers/report/PagedLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <vector>

namespace vell::qt {

namespace {

void SetKeptWhole(QTextCursor& cursor, const QTextBlock& block, bool whole)
{
    QTextBlockFormat format = block.blockFormat();
    format.setNonBreakableLines(whole);
    cursor.setPosition(block.position());
    cursor.setBlockFormat(format);
}

// A line kept whole holds non-breaking spaces where its text has spaces: a line that is
// to wrap gets its spaces back, to wrap between its words.
void GiveSpacesBack(QTextCursor& cursor, const QTextBlock& block)
{
    const QString text = block.text();
    for (int at = text.indexOf(QChar::Nbsp); at >= 0; at = text.indexOf(QChar::Nbsp, at + 1)) {
        cursor.setPosition(block.position() + at);
        cursor.setPosition(block.position() + at + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral(" "), cursor.charFormat());
    }
}

} // namespace

void OverlongLineWrapper::WrapOverlongLines(QTextDocument& document)
{
    if (!IsCrowded(document))
        return;
    // Every line kept whole may wrap while the document is laid out, so that each table
    // gives its columns the widths the other cells leave; what still takes one line then
    // fits, and is kept whole again.
    std::vector<QTextBlock> kept;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().nonBreakableLines())
            kept.push_back(block);
    if (kept.empty())
        return;
    // One block of edits each: the document takes in its changes once.
    paged_layout::Edit(document, [&] {
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        for (const QTextBlock& block : kept)
            SetKeptWhole(cursor, block, false);
        cursor.endEditBlock();
    });
    // Counted before the next edit takes the document's page size, and its lines, away.
    std::vector<bool> fits;
    for (const QTextBlock& block : kept)
        fits.push_back(block.layout()->lineCount() <= 1);
    paged_layout::Edit(document, [&] {
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (fits[i])
                SetKeptWhole(cursor, kept[i], true);
            else
                GiveSpacesBack(cursor, kept[i]);
        }
        cursor.endEditBlock();
    });
}

bool OverlongLineWrapper::IsCrowded(const QTextDocument& document)
{
    if (document.documentLayout()->documentSize().width() > document.pageSize().width())
        return true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.layout()->lineCount() > 1 && QTextCursor(block).currentTable())
            return true;
    return false;
}

} // namespace vell::qt
