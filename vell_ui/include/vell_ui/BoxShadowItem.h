#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace vell::qt {

// The soft shadow of a rectangular item, laid over the area it fills, drawn as one item:
// a small picture of the shadow's edges and corners stretched over the area (a nine-patch).
// The picture is six stacked translucent rectangles, each a little larger than the last,
// which follow a Gaussian edge of the given blur radius to within a tenth of the colour's
// alpha; a blur would build its shader at run time and render the item three more times,
// and a rectangle per step made a hundred items of the main window's shadows.
class BoxShadowItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BoxShadowPatch)

    Q_PROPERTY(qreal horizontalOffset MEMBER horizontalOffset_ NOTIFY changed)
    Q_PROPERTY(qreal verticalOffset MEMBER verticalOffset_ NOTIFY changed)
    // The blur radius in pixels, as a blur effect takes it.
    Q_PROPERTY(qreal radius MEMBER radius_ NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER color_ NOTIFY changed)
    Q_PROPERTY(qreal cornerRadius MEMBER cornerRadius_ NOTIFY changed)

public:
    explicit BoxShadowItem(QQuickItem* parent = nullptr);

signals:
    void changed();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    qreal horizontalOffset_ = 0;
    qreal verticalOffset_ = 0;
    qreal radius_ = 8;
    QColor color_ = QColor(0, 0, 0, 0x80);
    qreal cornerRadius_ = 0;
};

} // namespace vell::qt
