/*
 * Paints one page of a song into a new image: the heading or running head first, then up to five
 * systems from top to bottom, then the footer. The melody is parsed once in the constructor, and
 * the ScoreSystem made for each page draws from that result.
 */
#include "ScorePage.h"

#include "ParseLine.h"
#include "PixelFont.h"
#include "ScoreSystem.h"

#include <QPainter>

namespace demo_show {
namespace {

constexpr double kLeft = 70;
constexpr double kRight = 790;

} // namespace

// Members are initialised in the order of their declaration, and bars_ must come before melody_,
// which is parsed against it. The song is kept by reference and has to outlive the page.
ScorePage::ScorePage(const QString& showName, const DemoSong& song)
    : showName_(showName), song_(song), bars_(song), melody_(ParseLine(song.melody, bars_))
{
}

QImage ScorePage::Draw(int pageOfSong) const
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QString title = QString::fromStdString(song_.title);
    const QString number = QString::fromStdString(song_.number);
    // A song with firstPage 3 has its second page, pageOfSong 1, numbered 4.
    const int page = song_.firstPage + pageOfSong;

    // The song's first page carries its heading; later pages a running head.
    // Staff lines on pixel centres stay sharp.
    double firstStaff = 150.5;
    // Steps are whole pixels, so each staff keeps the half-pixel position of the first one. The
    // last staff starts at 150.5 + 4 * 175 = 850.5 here and at 235.5 + 4 * 165 = 895.5 below a
    // heading.
    double systemStep = 175;
    if (pageOfSong == 0) {
        painter.setFont(PixelFont("DejaVu Serif", 34, true));
        painter.drawText(QRectF(0, 40, kWidth, 50), Qt::AlignCenter, title);
        painter.setFont(PixelFont("DejaVu Serif", 16, false, true));
        painter.drawText(QRectF(0, 92, kWidth, 24), Qt::AlignCenter, showName_);
        painter.setFont(PixelFont("DejaVu Serif", 18));
        painter.drawText(QPointF(kLeft, 78), QStringLiteral("No. ") + number);
        firstStaff = 235.5;
        systemStep = 165;
    } else {
        painter.setFont(PixelFont("DejaVu Serif", 14, false, true));
        painter.drawText(QPointF(kLeft, 52), QStringLiteral("No. ") + number + QStringLiteral(" \u2013 ") + title);
        painter.setFont(PixelFont("DejaVu Serif", 14));
        painter.drawText(QRectF(kRight - 100, 36, 100, 22), Qt::AlignRight | Qt::AlignVCenter, QString::number(page));
    }

    ScoreSystem system(painter, song_, bars_, melody_);
    const int firstBar = 1 + pageOfSong * DemoSong::kBarsPerPage;
    for (int line = 0; line < DemoSong::kSystemsPerPage; ++line) {
        const int bar = firstBar + line * DemoSong::kBarsPerSystem;
        // The last page may hold fewer than five systems.
        if (bar > bars_.Count())
            break;
        system.Draw(bar, firstStaff + line * systemStep, kLeft, kRight);
    }

    painter.setFont(PixelFont("DejaVu Serif", 13));
    painter.setPen(QColor(0x44, 0x44, 0x44));
    painter.drawText(QRectF(0, kHeight - 56, kWidth, 24), Qt::AlignCenter,
                     showName_ + QStringLiteral(" \u2013 Song ") + number + QStringLiteral(", page ") +
                         QString::number(page));
    return image;
}

} // namespace demo_show
