#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace vell::qt {

// The lines of a bevel around the area it fills, drawn as one item. Raised (BasicBevel):
// light left and top lines and a dark right line inside the area, and a dark line just
// below it. Recessed (RecessedBevel): a dark top line inside, a dark line just left of
// the area and light lines just right of and below it. Each hide_ flag hides the line
// that stands where the raised bevel's line of that name would be. The lines are the
// theme's bevel width wide, except the raised bevel's bottom line and
// the recessed bevel's top line, which are bevel_width wide. With bgvisible the area is
// filled with bgcolor under the lines. It fills its parent item by itself: an anchors
// object for each of a window's bevels would cost more than the bevel.
class BevelItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BevelLines)

    Q_PROPERTY(bool raised MEMBER raised_ NOTIFY changed)
    Q_PROPERTY(int bevel_width MEMBER bevelWidth_ NOTIFY changed)
    Q_PROPERTY(QColor bevel_dark_color MEMBER darkColor_ NOTIFY changed)
    Q_PROPERTY(QColor bevel_light_color MEMBER lightColor_ NOTIFY changed)
    Q_PROPERTY(bool hide_left MEMBER hideLeft_ NOTIFY changed)
    Q_PROPERTY(bool hide_top MEMBER hideTop_ NOTIFY changed)
    Q_PROPERTY(bool hide_bottom MEMBER hideBottom_ NOTIFY changed)
    Q_PROPERTY(QColor bgcolor MEMBER fillColor_ NOTIFY changed)
    Q_PROPERTY(bool bgvisible MEMBER filled_ NOTIFY changed)

public:
    explicit BevelItem(QQuickItem* parent = nullptr);

signals:
    void changed();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void FillParent_();

    QMetaObject::Connection parentWidth_;
    QMetaObject::Connection parentHeight_;
    bool raised_ = true;
    const int lineWidth_;
    int bevelWidth_ = 1;
    QColor darkColor_;
    QColor lightColor_;
    bool hideLeft_ = false;
    bool hideTop_ = false;
    bool hideBottom_ = false;
    QColor fillColor_ = Qt::white;
    bool filled_ = false;
};

} // namespace vell::qt
