/*
 * Draws a bevelled rectangle as five coloured scene graph rectangles. The item takes its parent's
 * size and follows it; a new size or the changed signal asks for a repaint through update(), and
 * updatePaintNode then rewrites the rectangles it made on its first run.
 */
#include "vell_ui/BevelItem.h"

#include "vell_ui/VellThemeValues.h"

#include <QQuickWindow>
#include <QSGRectangleNode>

#include <array>

namespace vell::qt {

namespace {

// The fill and the four lines, bottom to top.
constexpr int kRects = 5;

struct Rect {
    QRectF area;
    QColor colour;
};

} // namespace

BevelItem::BevelItem(QQuickItem* parent) : QQuickItem(parent), lineWidth_(VellThemeValues::BevelWidth())
{
    // Without this flag Qt Quick does not call updatePaintNode.
    setFlag(ItemHasContents);
    connect(this, &BevelItem::changed, this, &QQuickItem::update);
}

void BevelItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move leaves the rectangles as they are, since they are relative to the item.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void BevelItem::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change != ItemParentHasChanged)
        return;
    // Otherwise a former parent's resizing would still call FillParent_.
    disconnect(parentWidth_);
    disconnect(parentHeight_);
    // The item is null when the parent is taken away; the size then stays as it was.
    if (data.item) {
        parentWidth_ = connect(data.item, &QQuickItem::widthChanged, this, &BevelItem::FillParent_);
        parentHeight_ = connect(data.item, &QQuickItem::heightChanged, this, &BevelItem::FillParent_);
    }
    FillParent_();
}

void BevelItem::FillParent_()
{
    if (parentItem())
        setSize(parentItem()->size());
}

QSGNode* BevelItem::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    // Qt hands back the node returned last time, so the children are created once and reused.
    if (!node) {
        node = new QSGNode;
        for (int i = 0; i < kRects; ++i)
            node->appendChildNode(window()->createRectangleNode());
    }
    const qreal w = width();
    const qreal h = height();
    const qreal line = lineWidth_;
    const qreal own = bevelWidth_;
    // A hidden line is an empty one.
    const auto unless = [](bool hidden, QRectF area) { return hidden ? QRectF() : area; };
    std::array<Rect, kRects> rects;
    rects[0] = {unless(!filled_, QRectF(0, 0, w, h)), fillColor_};
    // With a width of 100 and a line of 2, the raised form has its dark right line at 98 to 100,
    // inside the item. The other form has its dark left line at -2 to 0 and its light right line
    // at 100 to 102, both outside.
    if (raised_) {
        rects[1] = {QRectF(w - line, 0, line, h), darkColor_};
        rects[2] = {unless(hideLeft_, QRectF(0, 0, line, h)), lightColor_};
        rects[3] = {unless(hideTop_, QRectF(0, 0, w, line)), lightColor_};
        rects[4] = {unless(hideBottom_, QRectF(0, h, w, own)), darkColor_};
    } else {
        rects[1] = {QRectF(-line, 0, line, h), darkColor_};
        rects[2] = {unless(hideLeft_, QRectF(w, 0, line, h)), lightColor_};
        rects[3] = {unless(hideTop_, QRectF(0, h, w, line)), lightColor_};
        rects[4] = {unless(hideBottom_, QRectF(0, 0, w, own)), darkColor_};
    }
    // The children are walked in the order of their creation, so there must be as many as entries
    // in rects.
    QSGNode* child = node->firstChild();
    for (const Rect& rect : rects) {
        auto* rectangle = static_cast<QSGRectangleNode*>(child);
        rectangle->setRect(rect.area);
        rectangle->setColor(rect.colour);
        child = child->nextSibling();
    }
    return node;
}

} // namespace vell::qt
