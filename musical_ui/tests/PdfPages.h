#pragma once

// What a PDF shows, read back with the poppler tools: its pages' texts, its words with
// their boxes, and its pages drawn as pictures.
#include <QFile>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace pdf_pages {

// A poppler tool's standard output; empty when it fails.
inline QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int PageCount(const QString& pdf)
{
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
}

inline QString PageText(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return Run(QStringLiteral("pdftotext"), {"-layout", "-f", number, "-l", number, pdf, "-"});
}

// Page `page` drawn at dpi into base + ".png"; the picture, or a null one.
inline QImage DrawPage(const QString& pdf, int page, int dpi, const QString& base)
{
    const QString number = QString::number(page);
    Run(QStringLiteral("pdftoppm"),
        {"-png", "-r", QString::number(dpi), "-singlefile", "-f", number, "-l", number, pdf, base});
    return QImage(base + QStringLiteral(".png"));
}

struct Word {
    QRectF box; // in points
    QString text;
};

// The words of a page with their boxes, one line of words per list, top to bottom and each
// line left to right. Placed by their boxes: the tool lists a table's words column by column
// where it takes its columns for blocks of text.
inline QList<QList<Word>> PageLines(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    const QString xhtml = Run(QStringLiteral("pdftotext"), {"-bbox", "-f", number, "-l", number, pdf, "-"});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> words;
    for (auto match = word.globalMatch(xhtml); match.hasNext();) {
        const auto found = match.next();
        const QPointF topLeft(found.captured(1).toDouble(), found.captured(2).toDouble());
        const QPointF bottomRight(found.captured(3).toDouble(), found.captured(4).toDouble());
        words.append({QRectF(topLeft, bottomRight), found.captured(5)});
    }
    std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.box.top() < b.box.top(); });
    QList<QList<Word>> lines;
    for (const Word& next : words) {
        if (lines.isEmpty() || std::abs(lines.last().first().box.top() - next.box.top()) > 1.5)
            lines.append(QList<Word>());
        lines.last().append(next);
    }
    for (QList<Word>& line : lines)
        std::stable_sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.box.left() < b.box.left(); });
    return lines;
}

// Whether a line is a row of an event table: a row number, then (past the icon) the
// event's type.
inline bool IsEventRow(const QList<Word>& line)
{
    static const QStringList types = {"Vamp", "Repeat", "Cut",  "Transpose", "Scale",
                                      "Marker", "Click", "Skip", "Caesura",  "Osc"};
    bool isNumber = false;
    line.first().text.toInt(&isNumber);
    return line.size() >= 2 && isNumber && types.contains(line[1].text);
}

// The lines of a page that are rows of an event table.
inline QList<QList<Word>> EventRows(const QString& pdf, int page)
{
    QList<QList<Word>> rows;
    for (const QList<Word>& line : PageLines(pdf, page))
        if (IsEventRow(line))
            rows.append(line);
    return rows;
}

} // namespace pdf_pages
