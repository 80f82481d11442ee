#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <string>

class QQmlApplicationEngine;
class QQuickCloseEvent;

namespace vell::qt {

// Base of every native controller that drives a piece of QML. It either creates its
// QML object from a resource URL (and then owns it, when asked to) or wraps one that
// already exists. GUI thread only.
class QmlController : public QObject {
    Q_OBJECT

public:
    // Creates the object from url. A QML error is written to standard error and leaves
    // GetQmlObject() null; it never throws. An item parent becomes the object's QObject
    // parent and, unless the object is a window, its parent item; a window parent becomes
    // its QObject parent. A window object stays above the parent's window.
    QmlController(QQmlApplicationEngine* engine, const QUrl& url, QObject* parent, bool deleteOnClose,
                  const QVariantMap& initialProperties);
    // Wraps an object of another QML tree: never deleted by this controller.
    QmlController(QObject* qmlObject, QQmlApplicationEngine* engine);
    ~QmlController() override;

    QObject* GetQmlObject() const;
    // Throws std::runtime_error when there is no object.
    void SetVisible(bool visible);
    // Geometry of the object; 0 without one.
    int GetX() const;
    int GetRightEdge() const;
    void SetZ(int z);

signals:
    void information(std::string message, std::string title);
    void error(std::string message, std::string title);

public slots:
    // Hands an owned object to deleteLater, once; the close event is left as it is.
    void Closing_(QQuickCloseEvent* event);

protected:
    QQmlApplicationEngine* engine_;
    // Guarded: a window that Qt deleted on its own is never touched again.
    QPointer<QObject> qmlObject_;
    bool deleteOnClose_;
};

} // namespace vell::qt
