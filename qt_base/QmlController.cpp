/*
 * Builds a QML object in steps and keeps a guarded pointer to it, through which the accessors read
 * and write QML properties by name. The constructor loads the component, begins creation, applies
 * initial properties, sets parents and only then completes creation. If a step before that fails,
 * the pointer stays null and the accessors fall back to 0 or throw. Closing_ and the destructor
 * share one release path, so closing first and destroying later deletes the object once.
 */
#include "qt_base/QmlController.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <iostream>
#include <stdexcept>

namespace vell::qt {

namespace {

void PrintErrors(const QList<QQmlError>& errors)
{
    for (const auto& error : errors)
        std::cerr << error.toString().toStdString() << "\n";
}

// The window a new window should stay above: the parent window itself, or the
// window that shows the parent item.
QWindow* TransientParentFor(QObject* parent)
{
    if (auto* window = qobject_cast<QWindow*>(parent))
        return window;
    // An item that is not in a window yet gives null here, and the caller then sets no transient
    // parent.
    if (auto* item = qobject_cast<QQuickItem*>(parent))
        return item->window();
    return nullptr;
}

} // namespace

QmlController::QmlController(QQmlApplicationEngine* engine, const QUrl& url, QObject* parent,
                             bool deleteOnClose, const QVariantMap& initialProperties)
    : engine_(engine), deleteOnClose_(true)
{
    QQmlComponent component(engine, url);
    if (component.isError()) {
        PrintErrors(component.errors());
        std::cerr << "\n";
        return;
    }
    QObject* object = component.beginCreate(engine->rootContext());
    if (!object) {
        std::cerr << "Failed to create " << url.toString().toStdString() << "\n";
        PrintErrors(component.errors());
        deleteOnClose_ = false;
        return;
    }
    // Properties and parents must be in place before completeCreate, because Component.onCompleted
    // handlers run there and would otherwise see defaults and no parent.
    component.setInitialProperties(object, initialProperties);
    qmlObject_ = object;
    deleteOnClose_ = deleteOnClose;

    if (parent) {
        object->setParent(parent);
        if (auto* window = qobject_cast<QWindow*>(object)) {
            if (QWindow* transientParent = TransientParentFor(parent))
                window->setTransientParent(transientParent);
        } else if (auto* item = qobject_cast<QQuickItem*>(object)) {
            if (auto* parentItem = qobject_cast<QQuickItem*>(parent))
                item->setParentItem(parentItem);
        }
    }
    component.completeCreate();
}

QmlController::QmlController(QObject* qmlObject, QQmlApplicationEngine* engine)
    : engine_(engine), qmlObject_(qmlObject), deleteOnClose_(false)
{
}

QmlController::~QmlController()
{
    Closing_(nullptr);
}

QObject* QmlController::GetQmlObject() const
{
    return qmlObject_;
}

void QmlController::SetVisible(bool visible)
{
    if (!qmlObject_)
        throw std::runtime_error("Cannot Set QML Object visible. Qml Object is null.");
    qmlObject_->setProperty("visible", visible);
}

int QmlController::GetX() const
{
    return qmlObject_ ? qmlObject_->property("x").toInt() : 0;
}

int QmlController::GetRightEdge() const
{
    return qmlObject_ ? qmlObject_->property("x").toInt() + qmlObject_->property("width").toInt() : 0;
}

void QmlController::SetZ(int z)
{
    // Windows have no z of this kind: for them, as for a null object, the cast fails and the call
    // does nothing.
    if (auto* item = qobject_cast<QQuickItem*>(qmlObject_.data()))
        item->setZ(static_cast<qreal>(z));
}

void QmlController::Closing_(QQuickCloseEvent*)
{
    if (qmlObject_ && deleteOnClose_) {
        // Deletion waits for the event loop, so a QML handler that is still running keeps its
        // object. Clearing the pointer makes a second call a no-op.
        qmlObject_->deleteLater();
        qmlObject_ = nullptr;
    }
}

} // namespace vell::qt
