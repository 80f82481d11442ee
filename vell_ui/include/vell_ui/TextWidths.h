#pragma once

#include <QFont>
#include <QHash>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class QAbstractItemModel;

namespace vell::qt {

// Widths of many texts at once, which QML would otherwise measure one by one through the
// view that shows them: a drop-down list of 128 instruments in every mixer row made the
// main window's start measurably slower. A list's widest text is kept until the list
// changes, so that the rows sharing one list measure it once. GUI thread only.
class TextWidths : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The advance of the widest text under role in a list model, in font, rounded up to
    // a whole pixel; 0 for no model, no such role or no rows.
    Q_INVOKABLE qreal widest(QObject* model, const QString& role, const QFont& font);

private:
    // What was last measured of a list; a list is followed from its first measuring on.
    struct Measured {
        QString role;
        QFont font;
        qreal width = 0;
        bool current = false;
    };

    void Follow_(QAbstractItemModel* list);

    QHash<const QObject*, Measured> measured_;
};

} // namespace vell::qt
