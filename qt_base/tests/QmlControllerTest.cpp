/*
 * Checks creation, ownership and parenting of QmlController with real QML windows and items.
 * Ownership is observed through QPointer and the destroyed signal, and since the controller
 * releases objects with deleteLater, each such check first calls RunDeferredDeletes to carry out
 * the pending deletions. Error output is caught by CerrCapture for the length of a scope. Locals
 * are declared so that the engine and host window outlive the controllers that use them.
 */
#include "qt_base/QmlController.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>

using vell::qt::QmlController;

namespace {

const QUrl kWindowUrl(QStringLiteral("qrc:/test/RecordingWindow.qml"));
const QUrl kItemUrl(QStringLiteral("qrc:/test/RecordingItem.qml"));

// Collects what is written to std::cerr while it lives.
class CerrCapture {
public:
    CerrCapture() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CerrCapture() { std::cerr.rdbuf(old_); }
    std::string Text() const { return text_.str(); }

private:
    // Must stay declared before old_: members are initialised in this order, and the initialiser
    // of old_ already uses the buffer of text_.
    std::ostringstream text_;
    std::streambuf* old_;
};

// No event loop runs inside a test function, so deleteLater would stay pending. Naming the event
// type delivers those deletions now, and the null receiver means for every object of this thread.
void RunDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each private slot is one test run by Qt Test. The class is declared in a source file, so the
// .moc include at the end is needed for its meta-object.
class QmlControllerTest : public QObject {
    Q_OBJECT

private slots:
    void missingUrlLeavesNoObjectAndDeletesNothing()
    {
        QQmlApplicationEngine engine;
        QQuickWindow host;
        // Watched to show that a controller without an object does not release the parent it was
        // given, even with deleteOnClose set.
        QPointer<QQuickItem> parentItem = new QQuickItem(host.contentItem());
        const auto windowsBefore = QGuiApplication::allWindows().size();
        std::string printed;
        {
            CerrCapture capture;
            QmlController controller(&engine, QUrl(QStringLiteral("qrc:/test/Missing.qml")), parentItem, true,
                                     {});
            // Copied while the capture is alive, because the checks on it run after the scope has
            // ended.
            printed = capture.Text();
            QVERIFY(controller.GetQmlObject() == nullptr);
            try {
                controller.SetVisible(true);
                QFAIL("SetVisible did not throw");
            } catch (const std::runtime_error& e) {
                QCOMPARE(std::string(e.what()), std::string("Cannot Set QML Object visible. Qml Object is null."));
            }
        }
        RunDeferredDeletes();
        QVERIFY2(printed.find("Missing.qml") != std::string::npos, printed.c_str());
        // The constructor ends a list of component errors with an empty line, hence two newlines
        // at the end.
        QVERIFY2(printed.size() > 2 && printed.compare(printed.size() - 2, 2, "\n\n") == 0, printed.c_str());
        QVERIFY(parentItem);
        QCOMPARE(QGuiApplication::allWindows().size(), windowsBefore);
    }

    void ownedWindowIsDeletedOnceWhateverClosesIt()
    {
        QQmlApplicationEngine engine;
        {
            QmlController controller(&engine, kWindowUrl, nullptr, true, {});
            QObject* window = controller.GetQmlObject();
            QVERIFY(qobject_cast<QQuickWindow*>(window));
            QSignalSpy destroyed(window, &QObject::destroyed);
            controller.Closing_(nullptr);
            // The second call finds the pointer already cleared, so only one deletion may be
            // counted below.
            controller.Closing_(nullptr);
            QVERIFY(controller.GetQmlObject() == nullptr);
            QCOMPARE(destroyed.count(), 0); // deleteLater, not delete: handlers on the stack survive
            RunDeferredDeletes();
            QCOMPARE(destroyed.count(), 1);
        }
        RunDeferredDeletes();

        // The destructor releases an owned window that was never closed...
        auto controller = std::make_unique<QmlController>(&engine, kWindowUrl, nullptr, true, QVariantMap{});
        QPointer<QObject> window = controller->GetQmlObject();
        controller.reset();
        RunDeferredDeletes();
        QVERIFY(!window);

        // ...and leaves alone one that Qt has already deleted.
        controller = std::make_unique<QmlController>(&engine, kWindowUrl, nullptr, true, QVariantMap{});
        // Deletes the object behind the controller's back. The guarded pointer turns null by
        // itself, so the destructor has nothing left to release.
        delete controller->GetQmlObject();
        QVERIFY(controller->GetQmlObject() == nullptr);
        controller.reset();
        RunDeferredDeletes();
    }

    void wrappedItemOutlivesItsController()
    {
        QQmlApplicationEngine engine;
        QQmlComponent component(&engine, kItemUrl);
        // The test owns the item. It is declared after the component and engine, and so destroyed
        // before them.
        std::unique_ptr<QObject> item(component.create());
        QVERIFY(item);
        QPointer<QObject> watched = item.get();
        {
            QmlController controller(item.get(), &engine);
            QCOMPARE(controller.GetQmlObject(), item.get());
            controller.SetVisible(false);
            // Wrapping sets deleteOnClose_ to false, so neither this call nor the destructor may
            // schedule a deletion.
            controller.Closing_(nullptr);
        }
        RunDeferredDeletes();
        QVERIFY(watched);
        QCOMPARE(item->property("visible").toBool(), false);
    }

    // The property labelAtCompletion must already carry the label, which holds only if the
    // controller applies the initial properties before completeCreate.
    void initialPropertiesAreSetBeforeCompletion()
    {
        QQmlApplicationEngine engine;
        QmlController controller(&engine, kWindowUrl, nullptr, true, {{"label", "from native code"}});
        QCOMPARE(controller.GetQmlObject()->property("labelAtCompletion").toString(), QString("from native code"));
    }

    void parentsAndTransientParents()
    {
        QQmlApplicationEngine engine;
        QQuickWindow host;
        // Owned by the host's content item, so it goes with the host, after the controllers
        // declared below.
        auto* parentItem = new QQuickItem(host.contentItem());

        QmlController windowOnItem(&engine, kWindowUrl, parentItem, true, {});
        auto* window = qobject_cast<QQuickWindow*>(windowOnItem.GetQmlObject());
        QVERIFY(window);
        // QWindow::parent() is the parent window; the QObject parent is asked for here.
        QCOMPARE(static_cast<QObject*>(window)->parent(), static_cast<QObject*>(parentItem));
        // The parent is an item, so the transient parent is found through the window that shows
        // it.
        QCOMPARE(window->transientParent(), static_cast<QWindow*>(&host));

        QmlController windowOnWindow(&engine, kWindowUrl, &host, true, {});
        auto* secondWindow = qobject_cast<QQuickWindow*>(windowOnWindow.GetQmlObject());
        QVERIFY(secondWindow);
        QCOMPARE(static_cast<QObject*>(secondWindow)->parent(), static_cast<QObject*>(&host));
        QCOMPARE(secondWindow->transientParent(), static_cast<QWindow*>(&host));

        QmlController itemOnItem(&engine, kItemUrl, parentItem, true, {{"x", 5}, {"width", 30}});
        auto* item = qobject_cast<QQuickItem*>(itemOnItem.GetQmlObject());
        QVERIFY(item);
        QCOMPARE(item->parent(), static_cast<QObject*>(parentItem));
        QCOMPARE(item->parentItem(), parentItem);
        QCOMPARE(itemOnItem.GetX(), 5);
        // Right edge is x plus width: 5 + 30 = 35.
        QCOMPARE(itemOnItem.GetRightEdge(), 35);
        itemOnItem.SetZ(3);
        QCOMPARE(item->z(), 3.0);
    }
};

// Supplies main with the application object that windows need.
QTEST_MAIN(QmlControllerTest)
#include "QmlControllerTest.moc"
