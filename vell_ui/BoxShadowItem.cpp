#include "vell_ui/BoxShadowItem.h"

#include <QImage>
#include <QMargins>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace vell::qt {

namespace {

constexpr int kSteps = 6;

// The picture of a shadow of an area of the size (with its reach outside the area on
// every side): the middle row and column stand for any length of the area's sides.
struct Patch {
    QImage image;
    // Pixels of the picture on each side that keep their size.
    QMargins border;
    // How far the shadow reaches outside the area.
    int reach = 0;
};

// A Gaussian blur of the radius has a deviation of (radius + 1) / 3.33; the steps cover
// one and a half deviations on either side of the area's edge, each half a pixel in for
// the antialiased edge it adds outside itself. Where all steps overlap, their alphas add
// up to the colour's own.
Patch MakePatch(QSizeF area, qreal radius, qreal cornerRadius, const QColor& colour)
{
    const qreal spread = 1.5 * (radius + 1) / 3.33;
    const qreal outermost = spread * (kSteps - 1) / kSteps;
    Patch patch;
    patch.reach = int(std::ceil(outermost)) + 1;
    // How far into the area the steps' edges and corners reach.
    const int inner = std::max(int(std::ceil(outermost + 0.5)) + 1, int(std::ceil(cornerRadius)) + 1);
    // A side longer than its two edges stands for any length: its middle pixel is stretched.
    const int longSide = 2 * inner + 1;
    const auto drawnSide = [longSide](qreal side) { return side > longSide ? qreal(longSide) : std::max(side, 0.0); };
    const QSizeF drawn(drawnSide(area.width()), drawnSide(area.height()));
    const QSize size(int(std::ceil(drawn.width())) + 2 * patch.reach, int(std::ceil(drawn.height())) + 2 * patch.reach);
    patch.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    patch.image.fill(Qt::transparent);
    QPainter painter(&patch.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor step = colour;
    step.setAlphaF(float(1.0 - std::pow(1.0 - colour.alphaF(), 1.0 / kSteps)));
    painter.setBrush(step);
    for (int i = 0; i < kSteps; ++i) {
        const qreal grow = spread * ((2.0 * i + 1) / kSteps - 1) - 0.5;
        const QRectF rect(patch.reach - grow, patch.reach - grow, std::max(0.0, drawn.width() + 2 * grow),
                          std::max(0.0, drawn.height() + 2 * grow));
        const qreal corner = std::max(0.0, cornerRadius + grow);
        painter.drawRoundedRect(rect, corner, corner);
    }
    const int borderX = area.width() > longSide ? patch.reach + inner : size.width() / 2;
    const int borderY = area.height() > longSide ? patch.reach + inner : size.height() / 2;
    patch.border = QMargins(borderX, borderY, size.width() - borderX - 1, size.height() - borderY - 1);
    return patch;
}

// The picture of the shadow and the texture made from it, drawn as nine parts: its
// corners as they are, its edges and middle stretched. The node keeps the texture (the
// render thread deletes both); the parts only use it.
class ShadowNode : public QSGNode {
public:
    explicit ShadowNode(QQuickWindow* window)
    {
        for (QSGImageNode*& part : parts_) {
            part = window->createImageNode();
            part->setOwnsTexture(false);
            part->setFiltering(QSGTexture::Linear);
            appendChildNode(part);
        }
    }

    void SetTexture(std::unique_ptr<QSGTexture> texture)
    {
        for (QSGImageNode* part : parts_)
            part->setTexture(texture.get());
        texture_ = std::move(texture);
    }

    // The picture with its borders over the bounds.
    void Place(const QSize& picture, const QMargins& border, const QRectF& bounds)
    {
        const qreal sourceX[] = {0, qreal(border.left()), qreal(picture.width() - border.right()),
                                 qreal(picture.width())};
        const qreal sourceY[] = {0, qreal(border.top()), qreal(picture.height() - border.bottom()),
                                 qreal(picture.height())};
        const qreal targetX[] = {bounds.left(), bounds.left() + border.left(), bounds.right() - border.right(),
                                 bounds.right()};
        const qreal targetY[] = {bounds.top(), bounds.top() + border.top(), bounds.bottom() - border.bottom(),
                                 bounds.bottom()};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                QSGImageNode* part = parts_[row * 3 + column];
                part->setSourceRect(QRectF(QPointF(sourceX[column], sourceY[row]),
                                           QPointF(sourceX[column + 1], sourceY[row + 1])));
                part->setRect(QRectF(QPointF(targetX[column], targetY[row]),
                                     QPointF(targetX[column + 1], targetY[row + 1])));
            }
        }
    }

    // What the picture was made for.
    QSizeF area;
    qreal radius = -1;
    qreal cornerRadius = -1;
    QColor colour;
    Patch picture;

private:
    std::array<QSGImageNode*, 9> parts_{};
    std::unique_ptr<QSGTexture> texture_;
};

} // namespace

BoxShadowItem::BoxShadowItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &BoxShadowItem::changed, this, &QQuickItem::update);
}

void BoxShadowItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* BoxShadowItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<ShadowNode*>(old);
    if (!node)
        node = new ShadowNode(window());
    const QSizeF area = size();
    const bool sameLook = node->radius == radius_ && node->cornerRadius == cornerRadius_ && node->colour == color_;
    if (!sameLook || node->area != area) {
        Patch picture = MakePatch(area, radius_, cornerRadius_, color_);
        // A long area's picture does not change with its length.
        if (!sameLook || picture.image != node->picture.image) {
            node->SetTexture(std::unique_ptr<QSGTexture>(window()->createTextureFromImage(picture.image)));
            node->picture = std::move(picture);
        }
        node->area = area;
        node->radius = radius_;
        node->cornerRadius = cornerRadius_;
        node->colour = color_;
    }
    const Patch& picture = node->picture;
    node->Place(picture.image.size(), picture.border,
                QRectF(horizontalOffset_ - picture.reach, verticalOffset_ - picture.reach,
                       area.width() + 2 * picture.reach, area.height() + 2 * picture.reach));
    return node;
}

} // namespace vell::qt
