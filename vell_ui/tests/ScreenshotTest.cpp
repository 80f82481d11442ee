// Draws the base controls and the dialog windows under a real OpenGL window (Xvfb), saves
// the pictures for people to look at, and checks that the shader effects were drawn at all.
#include "vell_ui/DialogController.h"
#include "vell_ui/InputDialogController.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

#include <memory>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)

namespace {

// Returns what the window shows after three more frames and saves the same picture under fileName
// in the artifacts folder. A frame that does not come within five seconds, or a file that cannot
// be written, only gives a warning: the caller's own checks decide the test.
QImage GrabSettled(QQuickWindow* window, const QString& fileName)
{
    // A few frames, so that images and effects have settled; each is asked for, since a
    // still window draws nothing by itself.
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    // The spy counts from its creation, so round 2 waits until two frames have been swapped since
    // then. An update is asked for in each round because several requests made before a frame are
    // merged into one.
    for (int frame = 1; frame <= 3; ++frame) {
        window->update();
        if (!QTest::qWaitFor([&frames, frame] { return frames.count() >= frame; }, 5000))
            qWarning() << "no frame drawn for" << fileName;
    }
    const QImage image = window->grabWindow();
    if (!QDir().mkpath(QStringLiteral(VELL_TEST_ARTIFACTS_DIR)) ||
        !image.save(QStringLiteral(VELL_TEST_ARTIFACTS_DIR "/") + fileName))
        qWarning() << "could not save" << fileName;
    return image;
}

// How many pixels of the item's area are close to the colour.
int PixelsNear(const QImage& image, QQuickItem* item, const QColor& colour)
{
    // QRect::right() is left + width - 1, so the inclusive loops below cover the area exactly: an
    // item 10 wide at 5 gives 5 to 14.
    const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
    const qreal ratio = image.devicePixelRatio();
    int count = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            // Steps are in scene units and one image pixel is read per step, so at a ratio of 2 a
            // quarter of the image's pixels are sampled and the counts do not grow with the ratio.
            const QColor pixel(image.pixel(QPointF(x * ratio, y * ratio).toPoint()));
            // The three channel differences are summed and must stay below 40: 13 off in each
            // gives 39 and counts, 20 off in two gives 40 and does not.
            count += std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                         std::abs(pixel.blue() - colour.blue()) < 40;
        }
    }
    return count;
}

// forceLayout makes the view carry out layout work it still has pending. The result stays null
// when the view has no item for the index, for instance because that row has not been created.
QQuickItem* RowOf(QQuickItem* view, int index)
{
    QQuickItem* row = nullptr;
    QMetaObject::invokeMethod(view, "forceLayout");
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
    return row;
}

// A page of the test's resources, made by an engine that finds the library in the
// resources; null, with the reason in error, when it cannot be made.
template <typename Page>
std::unique_ptr<Page> CreatePage(QQmlEngine& engine, const char* name, QString& error)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/test/") + QLatin1String(name)));
    std::unique_ptr<QObject> object(component.create());
    error = component.errorString();
    // Cast first without releasing, so an object of the wrong type is still deleted by its
    // unique_ptr. After release the caller owns the page, which must be destroyed before its
    // engine; the tests declare the engine first for that.
    if (!qobject_cast<Page*>(object.get()))
        return nullptr;
    return std::unique_ptr<Page>(qobject_cast<Page*>(object.release()));
}

} // namespace

// Each test shows one or more windows, waits for frames, grabs pictures and then checks pixels,
// geometry or visibility. Places are found by object name and mapped to the scene, so renaming an
// item in a page breaks its checks, while moving it mostly does not.
class ScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(musical_ui_images); }

    void baseControlsDrawTheirEffects()
    {
        QQmlEngine engine;
        QString error;
        const std::unique_ptr<QQuickWindow> window = CreatePage<QQuickWindow>(engine, "BaseControlsPage.qml", error);
        QVERIFY2(window, qPrintable(error));
        // Drawn as the run asks: by OpenGL, or by the software renderer.
        QCOMPARE(window->rendererInterface()->graphicsApi(), qgetenv("QT_QUICK_BACKEND") == "software"
                                                                 ? QSGRendererInterface::Software
                                                                 : QSGRendererInterface::OpenGL);

        QSignalSpy frames(window.get(), &QQuickWindow::frameSwapped);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Unlike GrabSettled this asks for no update, so the frames must come from showing the
        // page and from changes within it.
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
        // The page's red is 0x20, that is 32, so the shadow has to bring it to 29 or less; a
        // difference of one or two does not count.
        QVERIFY2(shadow.red() < background.red() - 2, qPrintable(shadow.name()));

        // The radiant button is tinted blue over its grey gradient.
        auto* radiant = window->findChild<QQuickItem*>(QStringLiteral("radiantButton"));
        QVERIFY(radiant);
        const QColor tint = pixel(radiant->mapToScene({4, radiant->height() - 6}));
        // A plain grey has equal channels, so the grey gradient alone could not give blue a lead
        // of more than 20.
        QVERIFY2(tint.blue() > tint.red() + 20, qPrintable(tint.name()));
    }

    void inputControlsDrawTheirEffects()
    {
        QQmlEngine engine;
        QString error;
        const std::unique_ptr<QQuickWindow> window = CreatePage<QQuickWindow>(engine, "InputControlsPage.qml", error);
        QVERIFY2(window, qPrintable(error));

        // Filled by object name, as the tool controllers fill a tool window's panel.
        QVariantList bars;
        // Five bars, so index 3, set on outBarInput below, is "3a"; index 2 of the beats is 3.
        for (const char* name : {"1", "2", "3", "3a", "4"})
            bars.append(QVariantMap{{"bar", name}, {"beats", 4}});
        const QVariantList beats{1, 2, 3, 4};
        const std::pair<const char*, QVariantList> inputs[] = {
            {"inBarInput", bars}, {"outBarInput", bars}, {"inBeatInput", beats}, {"outBeatInput", beats}};
        for (const auto& [name, model] : inputs) {
            auto* box = window->findChild<QQuickItem*>(name);
            QVERIFY2(box, name);
            box->setProperty("model", model);
        }
        // Set after the models, since an index has to point at an entry that is already there.
        window->findChild<QQuickItem*>("outBarInput")->setProperty("currentIndex", 3);
        window->findChild<QQuickItem*>("outBeatInput")->setProperty("currentIndex", 2);

        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* combo = window->findChild<QQuickItem*>("openCombo");
        QVERIFY(combo);
        // The list is reached as a plain QObject and is not itself an item, so its geometry is
        // taken from its contentItem further down.
        auto* list = combo->property("choices").value<QObject*>();
        QVERIFY(list);
        QVERIFY(QMetaObject::invokeMethod(list, "open"));
        // opened turns true only after the opening transition has ended, so the grab does not
        // catch the list half way.
        QTRY_VERIFY(list->property("opened").toBool());
        const QImage image = GrabSettled(window.get(), "vell_ui_inputs.png");

        // The list was raised to stay inside the window, over its lower part.
        auto* listItem = list->property("contentItem").value<QQuickItem*>();
        const QRectF listRect = listItem->mapRectToScene(QRectF(0, 0, listItem->width(), listItem->height()));
        QVERIFY2(listRect.top() >= window->height() / 3.0 && listRect.bottom() <= window->height(),
                 qPrintable(QStringLiteral("%1..%2").arg(listRect.top()).arg(listRect.bottom())));
        // A list that simply dropped down would begin at or below the box; this one has to start
        // above the box's top edge.
        QVERIFY(listRect.top() < combo->mapToScene({0, 0}).y());

        // The slider's handle casts its shadow on the page.
        const qreal ratio = image.devicePixelRatio();
        auto* slider = window->findChild<QQuickItem*>("slider");
        auto* handle = slider->property("handle").value<QQuickItem*>();
        const QPointF belowHandle = handle->mapToScene({handle->width() / 2, handle->height() + 2});
        const QColor shadow(image.pixel((belowHandle * ratio).toPoint()));
        QVERIFY2(shadow.red() < QColor("#202020").red() - 2, qPrintable(shadow.name()));

        // The selected tab's icon is tinted white.
        auto* tab = window->findChild<QQuickItem*>("playlistTab");
        QVERIFY(tab);
        auto* overlay = tab->findChild<QQuickItem*>("iconOverlay");
        QVERIFY(overlay);
        QVERIFY(PixelsNear(image, overlay, QColor("white")) > 5);
    }

    void dialogsTintTheirIcons_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QColor>("tint");
        QTest::newRow("error") << 0 << "vell_ui_error_dialog.png" << QColor("#FF5757");
        QTest::newRow("warning") << 1 << "vell_ui_warning_dialog.png" << QColor("#FFC400");
    }
    void dialogsTintTheirIcons()
    {
        QFETCH(int, type);
        QFETCH(QString, fileName);
        QFETCH(QColor, tint);
        Q_INIT_RESOURCE(musical_ui_images);
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The short constructor shows the window itself, so the test only has to wait for it.
        vell::qt::DialogController dialog(
            "The edit could not be completed because: the vamp would end before it starts.", "Edit Failed", type,
            nullptr, &engine);
        auto* window = qobject_cast<QQuickWindow*>(dialog.GetQmlObject());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage image = GrabSettled(window, fileName);
        auto* icon = window->findChild<QQuickItem*>("icon");
        // Counted over the icon's parent, so the tint is found whether the icon or a sibling drawn
        // over it carries the colour.
        QVERIFY(PixelsNear(image, icon->parentItem(), tint) > 200);
    }

    void closeQueryShowsThreeButtons()
    {
        Q_INIT_RESOURCE(musical_ui_images);
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Set up as the close query of the start-up controller does it.
        vell::qt::InputDialogController query(
            "You have unsaved changes.  If you quit now, they will be lost forever.", "Unsaved Changes", 1, nullptr,
            &engine, {}, false);
        query.SetConfirmationPreamble("Unsaved Changes Detected:");
        query.SetWindowProperty("acceptButtonText", "Save and Close");
        query.SetWindowProperty("cancelButtonText", "Close Without Saving");
        query.SetWindowProperty("negateButtonText", "Cancel");
        query.SetWindowProperty("showNegateButton", true);
        query.SetWindowProperty("showInputField", false);
        query.SetWindowProperty("escToNegate", true);
        query.SetWindowProperty("visible", true);
        auto* window = qobject_cast<QQuickWindow*>(query.GetWindow());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage image = GrabSettled(window, "vell_ui_close_query.png");
        QCOMPARE(window->width(), 425);
        auto* icon = window->findChild<QQuickItem*>("icon");
        QVERIFY(PixelsNear(image, icon->parentItem(), QColor("#FFC400")) > 200);
        for (const char* button : {"okButton", "cancelButton", "negateButton"})
            QVERIFY2(window->findChild<QQuickItem*>(button)->isVisible(), button);
    }

    void sfxManagerShowsPlayingAndLoadingInstances()
    {
        QQmlEngine engine;
        QString error;
        const std::unique_ptr<QQuickWindow> window = CreatePage<QQuickWindow>(engine, "SfxManagerPage.qml", error);
        QVERIFY2(window, qPrintable(error));
        // The test does not call show here, so the page has to make itself visible.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* instances = window->findChild<QQuickItem*>("instanceList");
        QVERIFY(instances);
        const QImage image = GrabSettled(window.get(), "vell_ui_sfx_manager.png");

        auto button = [&](int row) { return RowOf(instances, row)->findChild<QQuickItem*>("playButton"); };
        QVERIFY(PixelsNear(image, button(0), QColor("red")) > 50);
        QVERIFY(PixelsNear(image, button(2), QColor("green")) > 30);
        // The loading instance's green triangle shows through the half-black cover.
        QCOMPARE(PixelsNear(image, button(1), QColor("green")), 0);
        QVERIFY(PixelsNear(image, button(1), QColor(0, 64, 0)) > 30);
    }

    void activeAudioListShowsItsFourStates()
    {
        QQmlEngine engine;
        QString error;
        const std::unique_ptr<QQuickWindow> window = CreatePage<QQuickWindow>(engine, "ActiveAudioPage.qml", error);
        QVERIFY2(window, qPrintable(error));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* view = window->findChild<QQuickItem*>("audioListView");
        QVERIFY(view);
        const QImage image = GrabSettled(window.get(), "vell_ui_active_audio.png");

        // Rows: playing unpinned, playing pinned, stopped pinned, stopped unpinned.
        const QColor pinColour("#e8a317");
        for (int index = 0; index < 4; ++index) {
            QQuickItem* row = RowOf(view, index);
            QVERIFY(row);
            const bool playing = index < 2;
            const bool pinned = index == 1 || index == 2;
            auto* pin = row->findChild<QQuickItem*>("pinArea");
            auto* button = row->findChild<QQuickItem*>("playButton");
            const QByteArray where = QByteArray("row ") + QByteArray::number(index);
            // Each colour is compared with the state in both directions, so a row that draws both
            // pins, or neither, fails. The two colours differ by 142 + 73 + 67 = 282, so no pixel
            // can count for both.
            QVERIFY2((PixelsNear(image, pin, pinColour) > 20) == pinned, where);
            QVERIFY2((PixelsNear(image, pin, QColor("#5a5a5a")) > 20) == !pinned, where);
            QVERIFY2(PixelsNear(image, button, QColor(playing ? "red" : "green")) > 30, where);
        }
    }

    void sfxToolWindows()
    {
        QQmlEngine engine;
        QString error;
        // Made as a plain QObject, since the two windows are reached through properties of the
        // page instead of being its root.
        const std::unique_ptr<QObject> page = CreatePage<QObject>(engine, "SfxToolsPage.qml", error);
        QVERIFY2(page, qPrintable(error));

        auto* standalone = page->property("standalone").value<QQuickWindow*>();
        QVERIFY(standalone);
        standalone->show();
        QVERIFY(QTest::qWaitForWindowExposed(standalone));
        const QImage instance = GrabSettled(standalone, "vell_ui_standalone_sfx_tool.png");
        QCOMPARE(standalone->title(), QStringLiteral("Edit Instance"));
        QVERIFY(PixelsNear(instance, standalone->findChild<QQuickItem*>("loopBox"), QColor("steelblue")) > 50);
        // Hidden before the next one is shown, so the two tool windows are not up together.
        standalone->hide();

        auto* custom = page->property("custom").value<QQuickWindow*>();
        QVERIFY(custom);
        custom->show();
        QVERIFY(QTest::qWaitForWindowExposed(custom));
        GrabSettled(custom, "vell_ui_sfx_property_tool_file.png");
        QVERIFY(custom->findChild<QQuickItem*>("fileControl")->isVisible());
        // Switches the same window to its other form; GrabSettled then asks for new frames, so the
        // second picture shows the change.
        custom->setProperty("usesCustomAudioFile", false);
        GrabSettled(custom, "vell_ui_sfx_property_tool_effect.png");
        QVERIFY(custom->findChild<QQuickItem*>("effectBox")->isVisible());
        QVERIFY(custom->findChild<QQuickItem*>("eventIdLabel")->isVisible());
    }
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
