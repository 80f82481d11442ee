/*
 * Draws SVG icons as inline objects of a Qt text document. The document's layout asks
 * intrinsicSize for the room an object needs and later calls drawObject, which takes the icon key
 * from the format, gets the loaded file from Renderer and fits it into the rectangle.
 */
#include "controllers/report/SvgInlineObject.h"

#include <QDebug>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <utility>

namespace vell::qt {

namespace {

constexpr qreal kDefaultSize = 12.0;
// The box of an SVG that gives neither a view box nor a size.
constexpr qreal kUnknownBoxSize = 1000.0;

} // namespace

SvgInlineObject::SvgInlineObject(QHash<QString, QString> iconMap, QObject* parent)
    : QObject(parent), iconMap_(std::move(iconMap))
{
}

QRectF SvgInlineObject::SourceBox(const QSvgRenderer& renderer)
{
    const QRectF viewBox = renderer.viewBoxF();
    if (viewBox.width() > 0 && viewBox.height() > 0)
        return viewBox;
    const QSize size = renderer.defaultSize();
    // Each side falls back on its own, so 40 by 0 becomes 40 by 1000. Both sides are thus
    // positive, and drawObject can divide by them.
    return QRectF(0, 0, size.width() > 0 ? size.width() : kUnknownBoxSize,
                  size.height() > 0 ? size.height() : kUnknownBoxSize);
}

QSizeF SvgInlineObject::intrinsicSize(QTextDocument*, int, const QTextFormat& format)
{
    // A property that is not set reads as 0 and so takes the default.
    const qreal width = format.doubleProperty(kWidthProperty);
    const qreal height = format.doubleProperty(kHeightProperty);
    return QSizeF(width > 0 ? width : kDefaultSize, height > 0 ? height : kDefaultSize);
}

// Defined here because the header only declares QSvgRenderer, and unique_ptr needs the full type
// to delete it.
SvgInlineObject::~SvgInlineObject() = default;

QSvgRenderer* SvgInlineObject::Renderer(const QString& key)
{
    if (const auto known = renderers_.find(key); known != renderers_.end())
        return known->second.get();
    // The entry is made before the lookup, so a key that fails stays in the map as null and is not
    // tried or logged again.
    std::unique_ptr<QSvgRenderer>& renderer = renderers_[key];
    const auto path = iconMap_.constFind(key);
    if (path == iconMap_.constEnd())
        return nullptr;
    renderer = std::make_unique<QSvgRenderer>(*path);
    if (!renderer->isValid()) {
        qDebug() << "SVG INVALID key=" << key << "path=" << *path;
        renderer.reset();
    }
    return renderer.get();
}

void SvgInlineObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                 const QTextFormat& format)
{
    QSvgRenderer* renderer = Renderer(format.stringProperty(kKeyProperty));
    if (renderer == nullptr)
        return;
    painter->save();
    const QRectF box = SourceBox(*renderer);
    // The smaller ratio fits both sides: a 100 by 50 box in a 12 by 12 rectangle is drawn 12 by 6,
    // 3 units down.
    const qreal scale = std::min(rect.width() / box.width(), rect.height() / box.height());
    const qreal width = box.width() * scale;
    const qreal height = box.height() * scale;
    renderer->render(painter, QRectF(rect.x() + (rect.width() - width) / 2, rect.y() + (rect.height() - height) / 2, width, height));
    painter->restore();
}

} // namespace vell::qt
