#pragma once

#include <QHash>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QTextFormat>
#include <QTextObjectInterface>

#include <map>
#include <memory>

class QSvgRenderer;

namespace vell::qt {

// Draws the SVG icon that an inline object of a text document names by its key, at any
// resolution: the icon keeps its proportions and is centred in the object's rectangle.
class SvgInlineObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int kObjectType = QTextFormat::UserObject + 1303;
    static constexpr int kKeyProperty = QTextFormat::UserProperty + 1;
    static constexpr int kWidthProperty = QTextFormat::UserProperty + 2;
    static constexpr int kHeightProperty = QTextFormat::UserProperty + 3;

    // iconMap: icon key to the resource path of its SVG file.
    SvgInlineObject(QHash<QString, QString> iconMap, QObject* parent);

    // The format's width and height; each one that is not positive is 12.
    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
    // Nothing for a key without an icon or an icon that does not load.
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;

    // The box an SVG is drawn from: its view box (Qt takes the bounds of the drawing when
    // the file gives none), else its size, each side that is not positive 1000.
    static QRectF SourceBox(const QSvgRenderer& renderer);

    ~SvgInlineObject() override;

private:
    // The icon's file read once: a report draws the same few icons on every row.
    // Null for a key without an icon or an icon that does not load.
    QSvgRenderer* Renderer(const QString& key);

    QHash<QString, QString> iconMap_;
    std::map<QString, std::unique_ptr<QSvgRenderer>> renderers_;
};

} // namespace vell::qt
