#pragma once

// The main window as its controller will build it: MusicalMain.qml created through a
// QmlController with its initial properties, and the menu driven by its controller.
#include "controllers/main/MusicalMainQml.h"
#include "qt_base/QmlController.h"
#include "controllers/main/ResponsiveMenuController.h"

#include <QMetaMethod>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class MainWindowFixture {
public:
    MainWindowFixture()
    {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        namespace main_window = vell::qt::musical_main;
        controller_ = std::make_unique<vell::qt::QmlController>(
            &engine_, QUrl(QLatin1String(main_window::kUrl)), nullptr, true,
            QVariantMap{{main_window::kShowAlbumArtImage, false}, {main_window::kShowFade, true}});
        window_ = qobject_cast<QQuickWindow*>(controller_->GetQmlObject());
        if (window_)
            menu_ = std::make_unique<vell::qt::ResponsiveMenuController>(
                false, QStringLiteral("Tessaly"), window_->property(main_window::kMenu).value<QQuickItem*>(),
                &engine_, false, false);
    }

    // The window goes with deleteLater; it must go before its engine.
    ~MainWindowFixture()
    {
        menu_.reset();
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QQmlApplicationEngine& Engine() { return engine_; }
    QQuickWindow* Window() const { return window_; }
    vell::qt::ResponsiveMenuController* Menu() const { return menu_.get(); }
    QObject* MenuItem() const { return menu_->GetQmlObject(); }

    // Active and with a focused item, so that key presses and shortcuts reach it.
    bool Activate()
    {
        window_->requestActivate();
        if (!QTest::qWaitForWindowActive(window_))
            return false;
        return QTest::qWaitFor([this] { return window_->activeFocusItem() != nullptr; });
    }

    template <typename T = QObject>
    T* Find(const char* objectName) const
    {
        return window_->findChild<T*>(QLatin1String(objectName));
    }

    QObject* Property(QObject* object, const char* name) const { return object->property(name).value<QObject*>(); }

    // A spy on a signal given by its signature, as the controllers connect them.
    static std::unique_ptr<QSignalSpy> Spy(QObject* object, const char* signature)
    {
        const int index = object->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signature).constData());
        if (index < 0)
            return nullptr;
        return std::make_unique<QSignalSpy>(object, object->metaObject()->method(index));
    }

    void ClickItem(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mouseClick(item->window(), button, {}, item->mapToScene(item->boundingRect().center()).toPoint());
    }

private:
    QQmlApplicationEngine engine_;
    std::unique_ptr<vell::qt::QmlController> controller_;
    QQuickWindow* window_ = nullptr;
    std::unique_ptr<vell::qt::ResponsiveMenuController> menu_;
};
