// Draws the base controls under a real OpenGL window (Xvfb), saves the picture for
// people to look at, and checks that the shader effects were drawn at all.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)

class ScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void baseControlsDrawTheirEffects()
    {
        Q_INIT_RESOURCE(musical_ui_images);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/test/BaseControlsPage.qml")));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
        QCOMPARE(window->rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);

        QSignalSpy frames(window.get(), &QQuickWindow::frameSwapped);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY(frames.count() >= 3);

        const QImage image = window->grabWindow();
        QVERIFY(QDir().mkpath(QStringLiteral(VELL_TEST_ARTIFACTS_DIR)));
        QVERIFY(image.save(QStringLiteral(VELL_TEST_ARTIFACTS_DIR "/vell_ui_base.png")));

        const qreal ratio = image.devicePixelRatio();
        auto pixel = [&](QPointF at) { return QColor(image.pixel((at * ratio).toPoint())); };
        const QColor background("#202020");

        // The bar's drop shadow darkens the page just right of the black strip.
        auto* strip = window->findChild<QQuickItem*>(QStringLiteral("strip"));
        QVERIFY(strip);
        const QRectF stripRect = strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height()));
        const QColor shadow = pixel({stripRect.right() + 2, stripRect.center().y()});
        QVERIFY2(shadow.red() < background.red() - 2, qPrintable(shadow.name()));

        // The radiant button is tinted blue over its grey gradient.
        auto* radiant = window->findChild<QQuickItem*>(QStringLiteral("radiantButton"));
        QVERIFY(radiant);
        const QColor tint = pixel(radiant->mapToScene({4, radiant->height() - 6}));
        QVERIFY2(tint.blue() > tint.red() + 20, qPrintable(tint.name()));
    }
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
