/*
 * Paints a theatre stage in memory and returns it as the bytes of a JPEG. The picture is built
 * from back to front, each layer covering the ones before: background, spotlight, floor, curtains,
 * valance, notes and title, so the order of the blocks is part of the design. Curtain serves both
 * sides of the stage, mirrored by its flag. Drawing the text needs a running QGuiApplication, as
 * Qt's fonts do.
 */
#include "AlbumArtwork.h"

#include "PixelFont.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <stdexcept>

namespace demo_show {
namespace {

// Most shapes below have fixed coordinates meant for 600 pixels, so changing this value alone does
// not scale the picture.
constexpr int kSize = 600;
constexpr int kJpegQuality = 90;

const QColor kGold(0xf3, 0xd3, 0x8a);

// A drape hanging from the top to the floor, its folds as vertical light and shadow.
void Curtain(QPainter& painter, double left, double width, bool leftSide)
{
    QPainterPath drape;
    drape.moveTo(left, 0);
    drape.lineTo(left + width, 0);
    // The inner edge is gathered at the height of its tie-back.
    const double inner = leftSide ? left + width : left;
    const double outer = leftSide ? left : left + width;
    // The gather moves away from the stage's middle by 45% of the width: the left curtain goes
    // from 150 to 82.5, the right one from 450 to 517.5.
    const double pulled = leftSide ? inner - width * 0.45 : inner + width * 0.45;
    drape.lineTo(QPointF(inner, 0));
    // The control points next to y = 340 share the x of that point, so the two curves meet there
    // vertically, without a kink.
    drape.cubicTo(QPointF(inner, 180), QPointF(pulled, 300), QPointF(pulled, 340));
    drape.cubicTo(QPointF(pulled, 420), QPointF(inner - (leftSide ? 10 : -10), 500), QPointF(inner, kSize));
    drape.lineTo(QPointF(outer, kSize));
    drape.closeSubpath();

    QLinearGradient folds(left, 0, left + width, 0);
    const int foldCount = 5;
    // Eleven stops a tenth apart, dark on even and light on odd ones, give five light folds with
    // dark edges at both sides.
    for (int i = 0; i <= foldCount * 2; ++i) {
        const double at = static_cast<double>(i) / (foldCount * 2);
        folds.setColorAt(at, i % 2 == 0 ? QColor(0x5a, 0x08, 0x14) : QColor(0xa8, 0x1c, 0x2c));
    }
    painter.fillPath(drape, folds);
}

} // namespace

std::string AlbumArtworkJpeg(const QString& showName)
{
    // A new QImage holds undefined pixels, so the background has to fill all of it before anything
    // translucent is blended on top.
    QImage image(kSize, kSize, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient night(0, 0, 0, kSize);
    night.setColorAt(0.0, QColor(0x14, 0x0c, 0x2e));
    night.setColorAt(0.65, QColor(0x3a, 0x12, 0x3e));
    night.setColorAt(1.0, QColor(0x6b, 0x1f, 0x3a));
    painter.fillRect(image.rect(), night);

    // The spotlight: a cone of warm light and the pool it makes on the floor.
    QLinearGradient beam(0, 0, 0, kSize);
    // The fourth number is the opacity: the beam thins out on its way down, and the background
    // shows through.
    beam.setColorAt(0.0, QColor(255, 236, 190, 150));
    beam.setColorAt(1.0, QColor(255, 236, 190, 20));
    // Without this the beam and the pool would get an outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(beam);
    painter.drawPolygon(QPolygonF({QPointF(270, 0), QPointF(330, 0), QPointF(470, 520), QPointF(130, 520)}));
    QRadialGradient pool(QPointF(300, 520), 200);
    pool.setColorAt(0.0, QColor(255, 240, 205, 200));
    pool.setColorAt(1.0, QColor(255, 240, 205, 0));
    painter.setBrush(pool);
    painter.drawEllipse(QPointF(300, 520), 200, 46);

    // The stage floor's edge.
    painter.fillRect(QRectF(0, 560, kSize, 40), QColor(0x22, 0x0a, 0x14));
    // The gold line covers y 558 to 561 and so overlaps the top of the floor by one pixel, leaving
    // no gap.
    painter.fillRect(QRectF(0, 558, kSize, 3), kGold);

    Curtain(painter, 0, 150, true);
    Curtain(painter, 450, 150, false);
    // The valance along the top, scalloped.
    QPainterPath valance;
    valance.moveTo(0, 0);
    valance.lineTo(kSize, 0);
    valance.lineTo(kSize, 50);
    // The scallops run from right to left, 100 pixels each: the first goes from (600, 50) to (500,
    // 50). Its control point is at y 95, but the curve itself only reaches down to 72.5.
    for (int i = 6; i > 0; --i)
        valance.quadTo(QPointF(i * 100 - 50, 95), QPointF((i - 1) * 100, 50));
    valance.closeSubpath();
    QLinearGradient valanceShade(0, 0, 0, 95);
    valanceShade.setColorAt(0.0, QColor(0x4a, 0x06, 0x10));
    valanceShade.setColorAt(1.0, QColor(0xb0, 0x22, 0x32));
    painter.fillPath(valance, valanceShade);
    painter.setPen(QPen(kGold, 3));
    // drawPath also fills with the current brush, which would still be the spotlight's pool.
    painter.setBrush(Qt::NoBrush);
    // An open path of its own, so that the pen follows the scallops but not the top and sides. Its
    // curves must stay equal to the valance's.
    QPainterPath trim;
    trim.moveTo(kSize, 50);
    for (int i = 6; i > 0; --i)
        trim.quadTo(QPointF(i * 100 - 50, 95), QPointF((i - 1) * 100, 50));
    painter.drawPath(trim);

    // Two eighth notes in gold, floating in the light.
    const QPointF heads[2] = {QPointF(250, 470), QPointF(340, 450)};
    QPainterPath notes;
    for (const QPointF& head : heads) {
        notes.addEllipse(head, 11, 8);
        notes.addRect(QRectF(head.x() + 8, head.y() - 60, 4, 60));
    }
    // The bar joining the stems follows from the heads: the stems span x 258 to 262 and 348 to
    // 352, with tops at y 410 and 390.
    notes.addPolygon(QPolygonF({QPointF(258, 410), QPointF(352, 390), QPointF(352, 402), QPointF(258, 422)}));
    painter.fillPath(notes, kGold);

    // The show's name with a soft shadow.
    painter.setFont(PixelFont("DejaVu Serif", 74, true));
    const QRectF titleBox(0, 190, kSize, 110);
    // The shadow goes first, 3 pixels right and 4 down, so the gold text lies over it.
    painter.setPen(QColor(0, 0, 0, 150));
    painter.drawText(titleBox.translated(3, 4), Qt::AlignCenter, showName);
    painter.setPen(kGold);
    painter.drawText(titleBox, Qt::AlignCenter, showName);
    QFont subtitle = PixelFont("DejaVu Serif", 22, false, true);
    subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    painter.setFont(subtitle);
    painter.setPen(QColor(0xf8, 0xec, 0xd0));
    painter.drawText(QRectF(0, 300, kSize, 40), Qt::AlignCenter, QStringLiteral("a musical in three songs"));
    // Painting has to be finished before the image is read for encoding.
    painter.end();

    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Saving fails, for example, when Qt's JPEG plugin cannot be loaded.
    if (!image.save(&buffer, "JPG", kJpegQuality))
        throw std::runtime_error("the album artwork cannot be encoded as JPEG");
    return jpeg.toStdString();
}

} // namespace demo_show
