// Draws the main window, its open menu and the About popup under a real OpenGL window
// (Xvfb), saves the pictures for people to look at, and checks that the effects were drawn.
#include "MainWindowFixture.h"

#include "vell_ui/AboutWindowController.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QQmlExtensionPlugin>
#include <QSGRendererInterface>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace main_window = vell::qt::musical_main;

namespace {

QImage Grab(QQuickWindow* window, const char* fileName)
{
    // A few frames, so that images and effects have settled; each is asked for, since a
    // still window draws nothing by itself.
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    for (int frame = 1; frame <= 3; ++frame) {
        window->update();
        if (!QTest::qWaitFor([&frames, frame] { return frames.count() >= frame; }, 5000))
            qWarning() << "no frame drawn for" << fileName;
    }
    const QImage image = window->grabWindow();
    if (!QDir().mkpath(QStringLiteral(VELL_TEST_ARTIFACTS_DIR)) ||
        !image.save(QStringLiteral(VELL_TEST_ARTIFACTS_DIR "/") + QLatin1String(fileName)))
        qWarning() << "could not save" << fileName;
    return image;
}

QColor PixelAt(const QImage& image, QPointF at)
{
    return QColor(image.pixel((at * image.devicePixelRatio()).toPoint()));
}

} // namespace

class ScreenshotTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindowFixture> main_;

private slots:
    // One window, set up as the main window controller will set it up for this product.
    void initTestCase()
    {
        Q_INIT_RESOURCE(musical_ui_images);
        main_ = std::make_unique<MainWindowFixture>();
        QQuickWindow* window = main_->Window();
        QVERIFY(window);
        QCOMPARE(window->rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
        window->setProperty(main_window::kShowMixer, true);
        window->setProperty(main_window::kShowScore, true);
        window->setProperty(main_window::kCornerLogoSource, "qrc:/images/tessaly");
        window->setProperty(main_window::kTitle, "Tessaly - Demo Show - Demo Theatre");
        window->setProperty(main_window::kSongTitle, "Overture");
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanupTestCase() { main_.reset(); }

    void mainWindow()
    {
        QQuickWindow* window = main_->Window();
        QCOMPARE(window->size(), QSize(1366, 768));
        const QImage image = Grab(window, "musical_main.png");

        // The transport bar's drop shadow darkens the page just below its strip.
        auto* strip = main_->Find<QQuickItem>(main_window::kPrevButton)->parentItem()->parentItem();
        const QRectF stripRect = strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height()));
        const QColor shadow = PixelAt(image, {stripRect.center().x(), stripRect.bottom() + 2});
        QVERIFY2(shadow.red() < QColor("#202020").red() - 2, qPrintable(shadow.name()));

        // The menu icon is tinted light grey over the dark page.
        auto* icon = main_->Find<QQuickItem>("menuIcon");
        int lightPixels = 0;
        for (int x = 0; x < int(icon->width()); ++x)
            for (int y = 0; y < int(icon->height()); ++y)
                lightPixels += PixelAt(image, icon->mapToScene({qreal(x), qreal(y)})).lightness() > 150;
        QVERIFY2(lightPixels > 20, qPrintable(QString::number(lightPixels)));
    }

    void aboutPopup()
    {
        QObject* about = main_->Property(main_->Window(), main_window::kAboutWindow);
        vell::qt::AboutWindowController controller(
            about, &main_->Engine(), "2.0.0", "qrc:/images/ty_app_logo_long.png",
            ":/qt/qml/com/marrowlane/tessaly2_ui/resources/text/acknowledgements.txt", "Build 2025.01.31");
        QVERIFY(QMetaObject::invokeMethod(about, "open"));
        QObject* popup = about->findChild<QObject*>("aboutPopup");
        QTRY_VERIFY(popup->property("opened").toBool());
        Grab(main_->Window(), "musical_main_about.png");
        QVERIFY(QMetaObject::invokeMethod(popup, "close"));
        QTRY_VERIFY(!popup->property("visible").toBool());
    }

    void openMenu()
    {
        QVERIFY(main_->Activate());
        QObject* menu = main_->Find("mainMenu");
        QVERIFY(QMetaObject::invokeMethod(menu, "open"));
        QTRY_VERIFY(menu->property("opened").toBool());
        QQuickItem* player = nullptr;
        QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, player), Q_ARG(int, 2)));
        main_->ClickItem(player);
        QObject* playerMenu = main_->Find("playerMenu");
        QTRY_VERIFY(playerMenu->property("opened").toBool());
        Grab(main_->Window(), "musical_main_menu.png");
    }
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
