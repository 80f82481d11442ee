#include "controllers/report/OverlongLineWrapper.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vell::qt {

namespace {

// A table measured this much wider than the page's text is wider than it however its text
// is shaped in the layout, which measures within a hundredth of the fonts' own widths.
constexpr qreal kFarWider = 1.05;

// The blocks of the table's cells, in text order.
std::vector<QTextBlock> BlocksOf(const QTextDocument& document, const QTextTable& table)
{
    std::vector<QTextBlock> blocks;
    for (QTextBlock block = document.findBlock(table.firstPosition());
         block.isValid() && block.position() < table.lastPosition(); block = block.next())
        blocks.push_back(block);
    return blocks;
}

} // namespace

// The widths of text in the fonts of a document's formats, kept for each font.
class OverlongLineWrapper::LetterWidths {
public:
    explicit LetterWidths(const QFont& base) : base_(base) {}

    // The width of the fragment's letters, each as wide as it stands alone; an inline
    // object's, none.
    qreal Of(const QTextFragment& fragment)
    {
        Font& font = FontOf(fragment);
        qreal width = 0;
        for (const QChar letter : fragment.text()) {
            if (letter == QChar::ObjectReplacementCharacter)
                continue;
            auto known = font.letters.find(letter.unicode());
            if (known == font.letters.end())
                known = font.letters.emplace(letter.unicode(), font.metrics.horizontalAdvance(letter)).first;
            width += known->second;
        }
        return width;
    }

    // The width of the fragment's text as one line, shaped; an inline object's, none.
    qreal Shaped(const QTextFragment& fragment)
    {
        return FontOf(fragment).metrics.horizontalAdvance(
            fragment.text().remove(QChar::ObjectReplacementCharacter));
    }

private:
    struct Font {
        QFont font;
        QFontMetricsF metrics;
        std::unordered_map<char16_t, qreal> letters;
    };

    // Formats that differ in other ways than their fonts share the font's widths.
    Font& FontOf(const QTextFragment& fragment)
    {
        const auto known = byFormat_.find(fragment.charFormatIndex());
        if (known != byFormat_.end())
            return *known->second;
        const QFont font = fragment.charFormat().font().resolve(base_);
        auto same = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& kept) { return kept->font == font; });
        if (same == fonts_.end()) {
            fonts_.push_back(std::make_unique<Font>(Font{font, QFontMetricsF(font), {}}));
            same = fonts_.end() - 1;
        }
        byFormat_.emplace(fragment.charFormatIndex(), same->get());
        return **same;
    }

    QFont base_;
    std::vector<std::unique_ptr<Font>> fonts_;
    std::unordered_map<int, Font*> byFormat_;
};

namespace {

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

void OverlongLineWrapper::WrapSurelyOverlongLines(QTextDocument& document, qreal textWidth)
{
    const QTextFrameFormat root = document.rootFrame()->frameFormat();
    const qreal width = textWidth - root.leftMargin() - root.rightMargin();
    LetterWidths letters(document.defaultFont());
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame); table && IsSurelyTooWide(document, *table, width, letters))
            LetLinesWrap(document, *table);
}

bool OverlongLineWrapper::IsSurelyTooWide(const QTextDocument& document, const QTextTable& table, qreal width,
                                          LetterWidths& letters)
{
    // A column is at least as wide as each of its cells' lines kept whole, with the cell's
    // padding: the table at least as wide as those of its columns together. The lines are
    // first reckoned by their letters' widths, which shaping makes narrower by a few
    // hundredths at most: most tables are left by that alone. Of the others, the line that
    // reckons widest in each column is measured as the layout shapes it.
    const auto columns = static_cast<std::size_t>(table.columns());
    std::vector<qreal> widest(columns, 0.0);
    std::vector<QTextBlock> widestBlock(columns);
    std::vector<QTextTableCell> widestCell(columns);
    for (const QTextBlock& block : BlocksOf(document, table)) {
        if (!block.blockFormat().nonBreakableLines())
            continue;
        const QTextTableCell cell = table.cellAt(block.position());
        // A line of a cell across columns widens them together.
        if (cell.columnSpan() != 1)
            continue;
        qreal reckoned = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            reckoned += letters.Of(it.fragment());
        const auto column = static_cast<std::size_t>(cell.column());
        if (reckoned > widest[column]) {
            widest[column] = reckoned;
            widestBlock[column] = block;
            widestCell[column] = cell;
        }
    }
    qreal reckoned = 0;
    for (std::size_t column = 0; column < columns; ++column)
        reckoned += widest[column];
    if (reckoned <= kFarWider * width)
        return false;
    qreal least = 0;
    for (std::size_t column = 0; column < columns; ++column) {
        if (!widestCell[column].isValid())
            continue;
        for (auto it = widestBlock[column].begin(); !it.atEnd(); ++it)
            least += letters.Shaped(it.fragment());
        const QTextTableCellFormat format = widestCell[column].format().toTableCellFormat();
        least += format.leftPadding() + format.rightPadding();
    }
    return least > kFarWider * width;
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
