/*
 * Builds each symbol from Qt paths, lines and polygons whose proportions are multiples of the
 * staff space, so one set of numbers serves every size. The more complex shapes are laid out
 * around their own origin and mapped to the page by a QTransform; the simpler ones are computed in
 * page pixels directly. Methods that change the pen or brush save and restore the painter, so the
 * caller's settings survive a call.
 */
#include "MusicGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace demo_show {
namespace {

// A slanted bar of an accidental, rising to the right.
QPolygonF SlantedBar(double left, double right, double y, double rise, double thickness)
{
    // The given y is the top edge at the middle of the bar; half the rise lowers the left end and
    // half lifts the right, and the thickness extends downwards.
    return QPolygonF({QPointF(left, y + rise / 2), QPointF(right, y - rise / 2),
                      QPointF(right, y - rise / 2 + thickness), QPointF(left, y + rise / 2 + thickness)});
}

} // namespace

void MusicGlyphs::TrebleClef(double x, double gLine)
{
    // Drawn in staff spaces around the centre of its curl, which sits on the G line.
    QPainterPath path;
    path.moveTo(0.15, 0.45);
    path.cubicTo(-0.55, 0.45, -0.6, -0.6, 0.15, -0.75);
    path.cubicTo(0.95, -0.85, 1.25, 0.25, 0.85, 0.85);
    path.cubicTo(0.4, 1.5, -0.9, 1.4, -1.05, 0.45);
    path.cubicTo(-1.2, -0.55, -0.2, -1.35, 0.35, -2.3);
    path.cubicTo(0.75, -3.0, 0.75, -4.3, 0.35, -4.45);
    path.cubicTo(-0.1, -4.6, -0.35, -3.6, -0.2, -2.8);
    path.lineTo(0.55, 2.1);
    path.cubicTo(0.65, 2.9, -0.1, 3.05, -0.45, 2.65);

    // The last operation added applies first: points are scaled from staff spaces to pixels, then
    // moved. The curve reaches about 1.06 spaces left of its origin, so the shift of 1.1 puts its
    // left edge near x.
    QTransform toPage;
    toPage.translate(x + 1.1 * space_, gLine);
    toPage.scale(space_, space_);
    painter_.save();
    painter_.setPen(QPen(Qt::black, 0.2 * space_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.setBrush(Qt::NoBrush);
    // Mapping the path instead of transforming the painter keeps the pen width in pixels;
    // otherwise it would be scaled by the staff space a second time.
    painter_.drawPath(toPage.map(path));
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(Qt::black);
    painter_.drawEllipse(toPage.map(QPointF(-0.35, 2.45)), 0.35 * space_, 0.35 * space_);
    painter_.restore();
}

void MusicGlyphs::Sharp(double x, double y)
{
    const double s = space_;
    painter_.save();
    painter_.setPen(QPen(Qt::black, 0.13 * s));
    // The left stroke sits 0.15 spaces lower than the right one, following the slant of the
    // crossbars.
    painter_.drawLine(QPointF(x - 0.22 * s, y - 1.2 * s), QPointF(x - 0.22 * s, y + 1.35 * s));
    painter_.drawLine(QPointF(x + 0.22 * s, y - 1.35 * s), QPointF(x + 0.22 * s, y + 1.2 * s));
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(Qt::black);
    painter_.drawPolygon(SlantedBar(x - 0.48 * s, x + 0.48 * s, y - 0.55 * s, 0.3 * s, 0.36 * s));
    painter_.drawPolygon(SlantedBar(x - 0.48 * s, x + 0.48 * s, y + 0.25 * s, 0.3 * s, 0.36 * s));
    painter_.restore();
}

void MusicGlyphs::Natural(double x, double y)
{
    const double s = space_;
    painter_.save();
    painter_.setPen(QPen(Qt::black, 0.13 * s));
    // The strokes are staggered: the left one reaches far up and the right one far down, each
    // ending near the opposite crossbar.
    painter_.drawLine(QPointF(x - 0.3 * s, y - 1.35 * s), QPointF(x - 0.3 * s, y + 0.55 * s));
    painter_.drawLine(QPointF(x + 0.3 * s, y - 0.55 * s), QPointF(x + 0.3 * s, y + 1.35 * s));
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(Qt::black);
    painter_.drawPolygon(SlantedBar(x - 0.3 * s, x + 0.3 * s, y - 0.55 * s, 0.25 * s, 0.36 * s));
    painter_.drawPolygon(SlantedBar(x - 0.3 * s, x + 0.3 * s, y + 0.2 * s, 0.25 * s, 0.36 * s));
    painter_.restore();
}

void MusicGlyphs::NoteHead(double x, double y, bool filled)
{
    QTransform toPage;
    toPage.translate(x, y);
    // Page y grows downwards, so a negative angle lifts the right side of the head.
    toPage.rotate(-20);
    QPainterPath head;
    head.addEllipse(QPointF(0, 0), NoteHeadHalfWidth(), 0.42 * space_);
    if (!filled) {
        // The hollow of a half or whole note leans more than the head.
        QTransform inner;
        inner.rotate(-18);
        QPainterPath hollow;
        hollow.addEllipse(QPointF(0, 0), 0.45 * space_, 0.2 * space_);
        // Cutting the hollow out of the path, rather than painting it white, lets a staff line
        // show through it.
        head = head.subtracted(inner.map(hollow));
    }
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(Qt::black);
    painter_.drawPath(toPage.map(head));
    painter_.restore();
}

void MusicGlyphs::Dot(double x, double y)
{
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(Qt::black);
    painter_.drawEllipse(QPointF(x, y), 0.18 * space_, 0.18 * space_);
    painter_.restore();
}

void MusicGlyphs::Flag(double stemX, double stemEnd, bool stemUp)
{
    QPainterPath flag;
    flag.moveTo(0, 0);
    flag.cubicTo(0.2, 1.1, 1.35, 1.3, 0.9, 3.0);
    flag.cubicTo(1.05, 2.0, 0.55, 1.75, 0, 1.45);
    flag.closeSubpath();
    QTransform toPage;
    toPage.translate(stemX, stemEnd);
    // For a stem that points down the flag is mirrored vertically only: it still runs from the
    // stem end towards the head and stays on the right of the stem.
    toPage.scale(space_, stemUp ? space_ : -space_);
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(Qt::black);
    painter_.drawPath(toPage.map(flag));
    painter_.restore();
}

void MusicGlyphs::WholeRest(double x, double staffTop)
{
    // Hangs below the second line from the top. fillRect takes its own colour, so no pen or brush
    // needs saving.
    painter_.fillRect(QRectF(x - 0.6 * space_, staffTop + space_, 1.2 * space_, 0.5 * space_), Qt::black);
}

void MusicGlyphs::HalfRest(double x, double staffTop)
{
    // Fills the half space just above the middle line, so the rest sits on that line.
    painter_.fillRect(QRectF(x - 0.6 * space_, staffTop + 1.5 * space_, 1.2 * space_, 0.5 * space_), Qt::black);
}

void MusicGlyphs::QuarterRest(double x, double staffTop)
{
    QPainterPath rest;
    rest.moveTo(-0.2, -1.4);
    rest.lineTo(0.35, -0.65);
    rest.lineTo(-0.2, 0.05);
    rest.lineTo(0.35, 0.75);
    rest.quadTo(-0.55, 0.5, -0.05, 1.35);
    QTransform toPage;
    // The origin of the shape is on the middle line, two spaces below the top one.
    toPage.translate(x, staffTop + 2 * space_);
    toPage.scale(space_, space_);
    painter_.save();
    painter_.setPen(QPen(Qt::black, 0.3 * space_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(toPage.map(rest));
    painter_.restore();
}

} // namespace demo_show
