#include "controllers/report/OverlongLineWrapper.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <vector>

namespace vell::qt {

namespace {

// The blocks of the table's cells, in text order.
std::vector<QTextBlock> BlocksOf(const QTextDocument& document, const QTextTable& table)
{
    std::vector<QTextBlock> blocks;
    for (QTextBlock block = document.findBlock(table.firstPosition());
         block.isValid() && block.position() < table.lastPosition(); block = block.next())
        blocks.push_back(block);
    return blocks;
}

// A line kept whole holds non-breaking spaces where its text has spaces: a line that may
// wrap gets its spaces back, to wrap between its words.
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
    const QTextFrameFormat root = document.rootFrame()->frameFormat();
    const qreal width = document.textWidth() - root.leftMargin() - root.rightMargin();
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame); table && IsCrowded(document, *table, width))
            LetLinesWrap(document, *table);
}

bool OverlongLineWrapper::IsCrowded(const QTextDocument& document, QTextTable& table, qreal width)
{
    if (document.documentLayout()->frameBoundingRect(&table).width() > width)
        return true;
    for (const QTextBlock& block : BlocksOf(document, table))
        if (block.layout()->lineCount() > 1)
            return true;
    return false;
}

void OverlongLineWrapper::LetLinesWrap(QTextDocument& document, QTextTable& table)
{
    // One block of edits: the table is laid out again once.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const QTextBlock& block : BlocksOf(document, table)) {
        QTextBlockFormat format = block.blockFormat();
        if (!format.nonBreakableLines())
            continue;
        format.setNonBreakableLines(false);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
        GiveSpacesBack(cursor, block);
    }
    cursor.endEditBlock();
}

} // namespace vell::qt
