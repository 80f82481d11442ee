// Draws the main window, its open menu, the About popup and the timeline strip of a
// loaded show under a real OpenGL window (Xvfb), saves the pictures for people to look
// at, and checks that the effects were drawn.
#include "FakeService.h"
#include "MainControllerHarness.h"
#include "MainWindowFixture.h"
#include "QuickItems.h"
#include "RecorderDestination.h"

#include "controllers/bars/BarLines.h"
#include "controllers/tools/CaesuraToolController.h"
#include "controllers/tools/ClickToolController.h"
#include "controllers/bars/BarsBeatsViewController.h"
#include "controllers/versions/ChangelogListModel.h"
#include "controllers/versions/ChangelogManagerController.h"
#include "controllers/versions/ChangelogManagerWindowQml.h"
#include "controllers/editing/EditController.h"
#include "controllers/editing/EditPanelQml.h"
#include "controllers/lists/EventListController.h"
#include "controllers/lists/EventListModel.h"
#include "controllers/lists/MarkerListController.h"
#include "controllers/lists/MarkerListModel.h"
#include "controllers/devices/MidiManagerController.h"
#include "controllers/osc/OscManagerController.h"
#include "controllers/tools/OscToolController.h"
#include "controllers/timeline/TimeLineQml.h"
#include "controllers/timeline/TimeRegionController.h"
#include "controllers/timeline/TimelineController.h"
#include "controllers/tools/VampToolController.h"
#include "vell_tessaly/Tessaly2Interface.h"
#include "vell_ui/AboutWindowController.h"

#include "vell_core/ChangeLog.h"
#include "vell_core/CopyVellEvent.h"
#include "vell_core/Editor.h"
#include "vell_core/VellEvent.h"
#include "vell_networking/ServiceSettings.h"
#include "sfx/RenderEndpointsOverride.h"
#include "vell_midi/VirtualMidiInput.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QQmlExtensionPlugin>
#include <QSGRendererInterface>

// A QML module linked in statically is registered only if its plugin class is named in the
// program, which this macro does; without it the engine could not resolve the module's import. It
// has to stay at global scope, outside the namespaces below.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace main_window = vell::qt::musical_main;

namespace {

// Returns the picture even when it could not be saved: a missed frame or a failed write only logs
// a warning, so a test fails on what the picture shows or on a null image, not on the artifacts
// directory. The window must already be exposed, or no frame is swapped.
QImage Grab(QQuickWindow* window, const char* fileName)
{
    // A few frames, so that images and effects have settled; each is asked for, since a
    // still window draws nothing by itself.
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    // The spy counts from its creation, so pass 2 asks for a frame and waits until two in all have
    // been swapped. Each pass waits at most 5 seconds; with no frame at all the loop ends after
    // about 15 seconds and the grab is still tried.
    for (int frame = 1; frame <= 3; ++frame) {
        window->update();
        if (!QTest::qWaitFor([&frames, frame] { return frames.count() >= frame; }, 5000))
            qWarning() << "no frame drawn for" << fileName;
    }
    // The grab is in device pixels and carries the window's device pixel ratio, which PixelAt and
    // the size checks rely on.
    const QImage image = window->grabWindow();
    // mkpath also succeeds when the directory already exists. Saving is skipped if it fails, since
    // || stops at the first true operand.
    if (!QDir().mkpath(QStringLiteral(VELL_TEST_ARTIFACTS_DIR)) ||
        !image.save(QStringLiteral(VELL_TEST_ARTIFACTS_DIR "/") + QLatin1String(fileName)))
        qWarning() << "could not save" << fileName;
    return image;
}

// Takes a point in the window's logical coordinates, as mapToScene gives them, and not in image
// pixels. The point must lie inside the picture.
QColor PixelAt(const QImage& image, QPointF at)
{
    // At a device pixel ratio of 2 the logical point (4, 4) is read at image pixel (8, 8); at 1
    // the two are the same.
    return QColor(image.pixel((at * image.devicePixelRatio()).toPoint()));
}

// The item's own rectangle in the coordinates of its window's scene, so that items with different
// parents can be compared with each other and sampled through PixelAt.
QRectF SceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// A page whose middle is a red disc on white, and whose corners are black.
QString PageUrl()
{
    // The disc's centre (425, 550) is exactly half of 850 by 1100, and the 60 pixel squares end
    // flush with the edges: 790 + 60 = 850 and 1040 + 60 = 1100. The score test depends on the red
    // being in the exact middle.
    QImage page(850, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    painter.drawEllipse(QPointF(425, 550), 60, 60);
    painter.setBrush(Qt::black);
    for (const QPointF corner : {QPointF(0, 0), QPointF(790, 0), QPointF(0, 1040), QPointF(790, 1040)})
        painter.drawRect(QRectF(corner, QSizeF(60, 60)));
    // The painter has to let go of the image before it is read for saving.
    painter.end();
    // The PNG is encoded in memory and handed over as a data URL, so the score view can load a
    // page without a file on disk.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// The demo show with one event of each kind, played by this product's player into the
// recorder; the player is handed out where the caller asks for it.
void PrepareEditingShow(MainControllerHarness& harness, Interface** player = nullptr)
{
    // All of this has to be in place before harness.Open(), which is why the callers prepare the
    // harness first and open it afterwards.
    harness.product.showRehearsalNotice = false;
    harness.show.EditChangeLog(DemoShowCopy::AddEditingEvents);
    UseRecorderDestination();
    // Only stores the factory; the player exists once the harness has called it. The lambda keeps
    // the caller's pointer variable by address, so that variable must still be alive then. What is
    // written there is a plain pointer taken before ownership moves out with the return value: the
    // caller must not delete it.
    harness.product.makeInterface = [player](const std::string& folder, const std::string& settings) {
        auto made = std::make_unique<vell::Tessaly2Interface>(folder, settings, nullptr);
        if (player)
            *player = made.get();
        return made;
    };
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first and
// cleanupTestCase last, and runs no test if initTestCase fails. The tests from mainWindow to
// openMenu share one window and inherit what the earlier ones left in it, so their order matters.
// From timelineStrip on, each test builds a harness of its own.
class ScreenshotTest : public QObject {
    Q_OBJECT

private:
    // Shared by the tests up to openMenu. Property values set by one of them stay for the next:
    // the long song title from transportToolTip, for instance, is not put back.
    std::unique_ptr<MainWindowFixture> main_;

private slots:
    // One window, set up as the main window controller will set it up for this product.
    void initTestCase()
    {
        // Resources that come from a static library have to be registered by hand. This precedes
        // the fixture and the qrc:/images logo set below, which could not be found otherwise.
        Q_INIT_RESOURCE(musical_ui_images);
        main_ = std::make_unique<MainWindowFixture>();
        QQuickWindow* window = main_->Window();
        QVERIFY(window);
        // Drawn as the run asks: by OpenGL, or by the software renderer.
        QCOMPARE(window->rendererInterface()->graphicsApi(), qgetenv("QT_QUICK_BACKEND") == "software"
                                                                 ? QSGRendererInterface::Software
                                                                 : QSGRendererInterface::OpenGL);
        // These values are the starting state that mainWindow, the first test, takes its picture
        // of.
        window->setProperty(main_window::kShowMixer, true);
        window->setProperty(main_window::kShowScore, true);
        window->setProperty(main_window::kCornerLogoSource, "qrc:/images/tessaly");
        window->setProperty(main_window::kTitle, "Tessaly - Demo Show - Demo Theatre");
        window->setProperty(main_window::kSongTitle, "Overture");
        // Frames are swapped only for an exposed window, and Grab counts swapped frames.
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // Destroys the window while the application object still exists, instead of leaving it to the
    // test object's destructor.
    void cleanupTestCase() { main_.reset(); }

    void mainWindow()
    {
        QQuickWindow* window = main_->Window();
        // The positions sampled below come from the layout, so a window manager that resized the
        // window would be noticed here first.
        QCOMPARE(window->size(), QSize(1366, 768));
        const QImage image = Grab(window, "musical_main.png");

        // The transport bar's drop shadow darkens the page just below its strip.
        auto* strip = main_->Find<QQuickItem>(main_window::kPrevButton)->parentItem()->parentItem();
        // The strip is the button's grandparent. Changing how deeply the button is nested in the
        // bar breaks this lookup here and in transportToolTip.
        const QRectF stripRect = strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height()));
        // Two logical pixels below the strip's edge. The bare page is #202020, whose red is 32, so
        // the shadow must bring red down to 29 or less; an undrawn effect leaves 32 and fails.
        const QColor shadow = PixelAt(image, {stripRect.center().x(), stripRect.bottom() + 2});
        QVERIFY2(shadow.red() < QColor("#202020").red() - 2, qPrintable(shadow.name()));

        // The menu icon is tinted light grey over the dark page.
        auto* icon = main_->Find<QQuickItem>("menuIcon");
        // Each sample adds 1 when its lightness, on a scale of 0 to 255, is above 150, because the
        // comparison is evaluated before the +=. More than 20 such samples are asked for instead
        // of exact pixels, which leaves room for differences in smoothing between renderers.
        int lightPixels = 0;
        for (int x = 0; x < int(icon->width()); ++x)
            for (int y = 0; y < int(icon->height()); ++y)
                lightPixels += PixelAt(image, icon->mapToScene({qreal(x), qreal(y)})).lightness() > 150;
        QVERIFY2(lightPixels > 20, qPrintable(QString::number(lightPixels)));
    }

    void aboutPopup()
    {
        QObject* about = main_->Property(main_->Window(), main_window::kAboutWindow);
        // The controller fills the About window and has to outlive the popup's use, so it stays a
        // local of the whole test and not a temporary.
        vell::qt::AboutWindowController controller(
            about, &main_->Engine(), "2.0.0", "qrc:/images/ty_app_logo_long.png",
            ":/qt/qml/com/marrowlane/tessaly2_ui/resources/text/acknowledgements.txt", "Build 2025.01.31");
        // invokeMethod returns false when the object has no such method, so a renamed QML function
        // fails here and not as a timeout later.
        QVERIFY(QMetaObject::invokeMethod(about, "open"));
        QObject* popup = about->findChild<QObject*>("aboutPopup");
        // In Qt Quick Controls, opened turns true only when the enter transition has ended;
        // waiting for visible alone could catch the popup half faded in.
        QTRY_VERIFY(popup->property("opened").toBool());
        Grab(main_->Window(), "musical_main_about.png");
        // The window is shared, so the popup must be gone before the next test hovers a button
        // beneath it.
        QVERIFY(QMetaObject::invokeMethod(popup, "close"));
        QTRY_VERIFY(!popup->property("visible").toBool());
    }

    // The tip of a hovered transport button opens below the bar, clear of the song title.
    void transportToolTip()
    {
        QQuickWindow* window = main_->Window();
        // A long title reaches further along the bar, which makes an overlap with the tip more
        // likely to show up.
        window->setProperty(main_window::kSongTitle, "The Longest Song Title of the Whole Show");
        auto* button = main_->Find<QQuickItem>("continueButton");
        // The move goes to the middle of the button, in window coordinates, and produces the hover
        // that opens the tip.
        QTest::mouseMove(window, button->mapToScene(button->boundingRect().center()).toPoint());
        QObject* tip = main_->Property(button, "toolTip");
        QTRY_VERIFY_WITH_TIMEOUT(tip->property("opened").toBool(), 5000);
        // Taken while the tip is open, for the background check at the end. That check reads 3
        // pixels inside the tip's left edge at mid height: for a tip at x 100 and 80 wide, 140 -
        // (40 - 3) = 103.
        const QImage image = Grab(window, "musical_main_tooltip.png");
        // The holder only holds the tip, which is placed over the button.
        const QObject* shown = tip->property("shown").value<QObject*>();
        QVERIFY(shown);
        // A popup's x and y are relative to its parent item, so the rectangle is mapped through
        // the button to become comparable with the title and the strip.
        const QRectF tipRect = button->mapRectToScene(QRectF(shown->property("x").toReal(), shown->property("y").toReal(),
                                                             shown->property("width").toReal(),
                                                             shown->property("height").toReal()));
        const QRectF title = SceneRect(main_->Find<QQuickItem>("songTitle"));
        const QRectF strip = SceneRect(main_->Find<QQuickItem>(main_window::kPrevButton)->parentItem()->parentItem());
        // QRectF does not count touching edges as an intersection; only a real overlap fails, and
        // the message then gives the tip's place and size.
        QVERIFY2(!tipRect.intersects(title), qPrintable(QString("tip %1,%2 %3x%4")
                                                             .arg(tipRect.x()).arg(tipRect.y())
                                                             .arg(tipRect.width()).arg(tipRect.height())));
        // A tip that starts exactly at the strip's lower edge still passes.
        QVERIFY(tipRect.top() >= strip.bottom());
        // The tip's own background is drawn there.
        QVERIFY(PixelAt(image, tipRect.center() - QPointF(tipRect.width() / 2 - 3, 0)).lightness() > 30);
        // Moving the pointer to the lower left corner ends the hover, so the tip does not remain
        // over the shared window for the next test.
        QTest::mouseMove(window, QPoint(5, window->height() - 5));
        QTRY_VERIFY(!tip->property("visible").toBool());
    }

    void exportDialog()
    {
        QQuickWindow* window = main_->Window();
        // Set before the action is triggered, since the dialog takes its proposed file name from
        // it. The name has no extension; the dialog adds ".pdf", as the comparison below shows.
        window->setProperty(main_window::kExportBaseName, "Export - 2025-01-31 - Demo Show - Demo Theatre");
        QVERIFY(QMetaObject::invokeMethod(main_->Find("exportEventLogAction"), "trigger"));
        auto* dialog = main_->Find<QQuickWindow>("exportDialog");
        QVERIFY2(dialog, "the export dialog is not a window of the program's own");
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QImage image = Grab(dialog, "export_dialog.png");
        // The point is in the dialog's own coordinates, near its top left corner. A lightness
        // below 80 tells the program's dark style from a light default background.
        QVERIFY2(PixelAt(image, {4, 4}).lightness() < 80, qPrintable(PixelAt(image, {4, 4}).name()));
        auto* save = dialog->findChild<QQuickItem*>("saveButton");
        QCOMPARE(save->property("text").toString(), QString("Save"));
        auto* field = dialog->findChild<QQuickItem*>("fileNameField");
        QCOMPARE(field->property("text").toString(), QString("Export - 2025-01-31 - Demo Show - Demo Theatre.pdf"));
        // The text must be no wider than the input, so that this long name is readable in full
        // without scrolling.
        auto* input = field->property("field").value<QQuickItem*>();
        QVERIFY(input->property("contentWidth").toReal() <= input->width());
        // Dismisses the dialog without choosing Save, and the wait makes sure it is closed before
        // the next test.
        QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
        QTRY_VERIFY(!dialog->isVisible());
    }

    // At zoom 3 the middle of the page stays in the middle of the view; without a page,
    // the damaged score's reason shows under "No Score".
    void score()
    {
        QQuickWindow* window = main_->Window();
        // Tab 1 holds the score. The last line of the test goes back to tab 0, which openMenu then
        // finds.
        main_->Find("modeTabs")->setProperty("currentIndex", 1);
        QObject* view = main_->Find("scoreView");
        // The model is set first, then updateImages is called to make the view take it up.
        view->setProperty("imageListModel", QStringList{PageUrl()});
        QVERIFY(QMetaObject::invokeMethod(view, "updateImages"));
        // Status 1 is Ready in Qt Quick's Image, so the wait below ends when the page is decoded
        // and shown. Zooming earlier would photograph an empty page.
        QObject* page = main_->Find("leftPage");
        // Loaded in the background and swapped in when ready.
        QTRY_COMPARE_WITH_TIMEOUT(main_->Property(page, "shown")->property("status").toInt(), 1, 10000);
        main_->Find("zoomSlider")->setProperty("value", 3.0);
        const QImage image = Grab(window, "score_zoom_3.png");
        const QRectF flick = SceneRect(main_->Find<QQuickItem>("scoreFlickable"));
        // Zooming about a corner would bring white or black to the middle. White fails on green
        // (255 is not below 80) and black fails on red (0 is not above 200), so only the disc
        // passes.
        const QColor centre = PixelAt(image, flick.center());
        QVERIFY2(centre.red() > 200 && centre.green() < 80, qPrintable(centre.name()));

        // An empty list together with a damage text is the state of a score that could not be
        // read: the reason must be visible and there must be no next page to turn to.
        view->setProperty("imageListModel", QStringList{});
        view->setProperty("damage", "The score file is damaged: Truncated tar archive");
        Grab(window, "score_damaged.png");
        QVERIFY(main_->Find<QQuickItem>("damageLabel")->isVisible());
        QVERIFY(!main_->Find<QQuickItem>("scoreNextButton")->isEnabled());
        main_->Find("modeTabs")->setProperty("currentIndex", 0);
    }

    void openMenu()
    {
        // The window has to be active before the click, since menus depend on focus.
        QVERIFY(main_->Activate());
        main_->ClickItem(main_->Find<QQuickItem>("menuIcon"));
        QObject* menu = main_->Find("mainMenu");
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        QQuickItem* player = nullptr;
        // The index counts from 0, so this is the menu's third entry. The return type must match
        // the one the method declares, or the call fails; player would then stay null and the test
        // stops here.
        QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, player), Q_ARG(int, 2)));
        main_->ClickItem(player);
        QObject* playerMenu = main_->Find("playerMenu");
        QTRY_VERIFY(playerMenu->property("opened").toBool());
        // Both menus are left open. This is the last test that uses the shared window, so a test
        // added after it would have to close them first.
        Grab(main_->Window(), "musical_main_menu.png");
    }

    // The strip of a loaded show on the fixture's song "1", with a selection band and the
    // playhead in view; then zoomed out, without the beat lines.
    void timelineStrip()
    {
        MainControllerHarness harness;
        PrepareEditingShow(harness);
        vell::qt::MusicalMainController& main = harness.Open();
        auto* window = qobject_cast<QQuickWindow*>(harness.Window());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->size(), QSize(1366, 768));
        // Existence is tested before the regions because the expression is evaluated again and
        // again while the show loads. The reference below is taken only after both hold.
        QTRY_VERIFY(main.GetTimelineController() && !main.GetTimelineController()->GetRegions().empty());
        vell::qt::TimelineController& controller = *main.GetTimelineController();
        auto* timeline = harness.Property(main_window::kTimelineControl).value<QQuickItem*>();
        timeline->setProperty(vell::qt::time_line::kSelectionStart, 700);
        timeline->setProperty(vell::qt::time_line::kSelectionEnd, 800);
        timeline->setProperty(vell::qt::time_line::kSelectionActive, true);
        const QImage image = Grab(window, "timeline.png");

        // The playhead's blue line crosses the strip below the rows, where only lines are.
        auto* playhead = timeline->property(vell::qt::time_line::kPlayheadItem).value<QQuickItem*>();
        // The playhead's x is not assumed: the row at y 190 of its parent is searched from 0 to
        // 799 until a blue pixel turns up. Blue must exceed red by more than 80; a grey or white
        // line has equal channels and a difference of 0, so it is not mistaken for the playhead.
        bool blueLine = false;
        for (qreal x = 0; x < 800 && !blueLine; ++x) {
            const QColor pixel = PixelAt(image, playhead->parentItem()->mapToScene({x, 190}));
            blueLine = pixel.blue() > pixel.red() + 80;
        }
        QVERIFY(blueLine);
        for (const auto& region : controller.GetRegions()) {
            if (region->GetEvent()->EventId() != "fixture.cut")
                continue;
            auto* item = qobject_cast<QQuickItem*>(region->GetQmlObject());
            // Sampled in the middle of the region. Red must lead green by more than 80, which no
            // grey can do, so this shows that the region's own colour was drawn.
            const QColor fill = PixelAt(image, item->mapToScene(item->boundingRect().center()));
            QVERIFY2(fill.red() > fill.green() + 80, qPrintable(fill.name()));
        }

        // The beat lines are not required to vanish at once. The lambda below is called anew on
        // each poll and passes when every line that is not a bar line has an opacity of 0; one
        // still visible beat line keeps the wait going, for at most a second.
        timeline->setProperty(vell::qt::time_line::kViewScale, 0.5);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&controller] {
                const auto& view = controller.GetBarsView();
                for (size_t i = 0; i < view.GetLines().Count(); ++i)
                    if (!view.GetLines().IsBar(i) && view.LineOpacity(i) > 0.0)
                        return false;
                return true;
            }(),
            1000);
        Grab(window, "timeline-zoomed-out.png");
    }

    // The edit panel on the fixture's song "1": the marker list's tab chosen with a
    // passed row, an event row selected, and the log's version at the right.
    void editPanel()
    {
        MainControllerHarness harness;
        PrepareEditingShow(harness);
        vell::qt::MusicalMainController& main = harness.Open();
        auto* window = qobject_cast<QQuickWindow*>(harness.Window());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->size(), QSize(1366, 768));
        // At least two rows are needed, because row 1, the second, is selected below.
        QTRY_VERIFY(main.GetEditController() &&
                    main.GetEditController()->GetEventList()->GetModel()->rowCount() > 1);
        vell::qt::EditController& edit = *main.GetEditController();
        auto* panel = harness.Property(main_window::kEditPanelControl).value<QQuickItem*>();
        QTRY_COMPARE(panel->property(vell::qt::edit_panel::kLogVersionText).toString(), QString("Log v1.0"));
        auto* markerTab = panel->findChild<QQuickItem*>(QStringLiteral("markerListTab"));
        QVERIFY(markerTab);
        // The marker list must be on show before the picture is taken, hence the click and the
        // wait for its view to become visible.
        Click(markerTab);
        auto* markerView = harness.Property(main_window::kMarkerListControl).value<QQuickItem*>();
        QTRY_VERIFY(markerView->isVisible());
        // The second marker's own tick is passed, so row 1 counts as passed and must get the shade
        // that is checked below.
        edit.SetPassedMarker(edit.GetMarkerList()->GetModel()->ItemAt(1).tick);
        edit.GetEventList()->SetCurrentIndex(1);
        const QImage image = Grab(window, "edit-panel.png");

        auto* eventView = harness.Property(main_window::kEventListControl).value<QQuickItem*>();
        // The rows are named by their index. The first letter selects the view to search: 'm' for
        // the marker list, otherwise the event list.
        for (const char* name : {"markerRow1", "eventRow1"})
            QVERIFY2(FindItem(name[0] == 'm' ? markerView : eventView, name), name);
        auto* shade = FindItem(FindItem(markerView, "markerRow1"), "passedShade");
        // An exact match, unlike the thresholds elsewhere. It is read at half the width and 2
        // pixels below the shade's top, and so depends on the flat colour there.
        QCOMPARE(PixelAt(image, shade->mapToScene(QPointF(shade->width() / 2, 2))),
                 QColor("#2a2a2a"));
    }

    // The tool windows over the fixture's song "1", each as the operator first sees it.
    void toolWindows()
    {
        MainControllerHarness harness;
        // Stays null until harness.Open() has made the player through the factory set up on the
        // next line.
        Interface* player = nullptr;
        PrepareEditingShow(harness, &player);
        vell::qt::MusicalMainController& main = harness.Open();
        QTRY_VERIFY(main.GetEditController());
        // Not owned: the show manager holds the player, and the tools go first.
        const std::shared_ptr<Interface> shared(std::shared_ptr<Interface>(), player);
        QQmlApplicationEngine* engine = &harness.Engine();
        vell::qt::EditController* edit = main.GetEditController();
        // Hands out a copy of one event of song "1", so the tools do not get the log's own object.
        // In the calls below the copy is a temporary that lives until the end of the statement.
        const auto event = [player](const std::string& id) {
            return CL::CopyVellEvent(*player->GetChangeLogEditor()->GetEventsByEventId("1").at(id));
        };
        // A fixed size; exposed, then saved; one tool window at a time.
        const auto show = [](vell::qt::EditToolController& tool, const char* fileName) {
            auto* window = qobject_cast<QQuickWindow*>(tool.GetQmlObject());
            // Equal minimum and maximum sizes mean that the operator cannot resize the window. A
            // null image stands for failure here, since QVERIFY cannot be used in a lambda that
            // returns a value; the callers test isNull().
            if (window->minimumSize() != window->maximumSize() || !QTest::qWaitForWindowExposed(window))
                return QImage();
            return Grab(window, fileName);
        };
        // Hides the window so that it does not cover the tool opened next.
        const auto done = [](vell::qt::EditToolController& tool) {
            qobject_cast<QQuickWindow*>(tool.GetQmlObject())->hide();
        };

        {
            // Each tool sits in a block of its own, so its controller is destroyed before the next
            // one is built. ConnectQml comes before the handler is called in each case.
            vell::qt::CaesuraToolController caesura(engine, shared, edit);
            caesura.ConnectQml();
            caesura.onCaesuraButtonClicked(TL::BarsBeats(1920, "2", 1), 0);
            QVERIFY(caesura.GetQmlObject()->property("inShiftEnabled").toBool());
            QVERIFY(!show(caesura, "tool-caesura.png").isNull());
            done(caesura);
        }
        {
            vell::qt::CaesuraToolController targeted(engine, shared, edit);
            targeted.ConnectQml();
            // Opened on an existing event instead of at a position, as above; in this mode the
            // note label has to be visible.
            targeted.onCaesuraEdit(event("fixture.caesura").get());
            auto* note = targeted.GetQmlObject()->findChild<QQuickItem*>("toolNoteLabel");
            QVERIFY(note && note->isVisible());
            QVERIFY(!show(targeted, "tool-caesura-edit.png").isNull());
            done(targeted);
        }
        {
            vell::qt::VampToolController vamp(engine, shared, edit);
            vamp.ConnectQml();
            vamp.onVampEdit(event("fixture.vamp").get());
            // The infinity sign is what the tool displays for the fixture's vamp.
            // editingFromTheMainWindow expects the same text after a double click.
            QCOMPARE(vamp.GetQmlObject()->property("value").toString(), QString::fromUtf8("\u221E"));
            QVERIFY(!show(vamp, "tool-vamp.png").isNull());
            done(vamp);
        }
        {
            vell::qt::OscToolController osc(engine, shared, edit);
            osc.ConnectQml();
            osc.onToolEdit(event("fixture.osc").get(), 0);
            QCOMPARE(osc.GetQmlObject()->property("networkCurrentIndex").toInt(), 0);
            QVERIFY(!show(osc, "tool-osc.png").isNull());
            done(osc);
        }

        // The click values' list, open: each row a notehead, outlined in white, on the dark list.
        vell::qt::ClickToolController click(engine, shared, edit);
        click.ConnectQml();
        click.onClickEdit(event("fixture.click").get());
        auto* clickWindow = qobject_cast<QQuickWindow*>(click.GetQmlObject());
        QVERIFY(QTest::qWaitForWindowExposed(clickWindow));
        auto* chooser = click.GetQmlObject()->findChild<QQuickItem*>("clickCountInput");
        // The result of the call is not checked here; the wait below fails if the list does not
        // open, as its rows are then not found.
        QMetaObject::invokeMethod(chooser->property("choices").value<QObject*>(), "open");
        // Searched from the window's content item, because an open list's rows are placed in the
        // window's item tree and not below the chooser.
        QTRY_VERIFY(FindItem(clickWindow->contentItem(), "rowNotehead"));
        const QImage image = show(click, "tool-click.png");
        QVERIFY(!image.isNull());
        auto* notehead = FindItem(clickWindow->contentItem(), "rowNotehead");
        // Counted like the menu icon's pixels, but with a higher bound of 200, so that only the
        // near white outline counts and the dark list does not.
        int whitePixels = 0;
        for (int x = 0; x < int(notehead->width()); ++x)
            for (int y = 0; y < int(notehead->height()); ++y)
                whitePixels += PixelAt(image, notehead->mapToScene({qreal(x), qreal(y)})).lightness() > 200;
        QVERIFY2(whitePixels > 20, qPrintable(QString::number(whitePixels)));
        // This controller has no block of its own and lives until the test ends. It is declared
        // after shared and the harness, so it is destroyed before them.
        done(click);
    }

    // The event log manager with both lists filled and a local row chosen.
    void changelogManager()
    {
        vell::networking::testing::FakeService service;
        vell::networking::ServiceSettings settings;
        settings.baseUrl = service.baseUrl();
        // These settings are global and must name the fake service before the manager is opened.
        vell::networking::SetServiceSettings(settings);
        MainControllerHarness harness;
        harness.product.showRehearsalNotice = false;
        vell::qt::MusicalMainController& main = harness.Open();
        const std::string demoLog = harness.show.FilePath(DemoShowCopy::kChangeLog).toStdString();
        // Each pass loads the demo log afresh and saves it under another version: 1.1, 1.2 and
        // 2.0. With the demo log itself that makes the 4 local rows expected below.
        for (const auto& [major, minor] : {std::pair{1, 1}, {1, 2}, {2, 0}}) {
            CL::ChangeLog log(demoLog);
            log.SetVersion(cmn::VELLVersion(static_cast<uint16_t>(major), static_cast<uint16_t>(minor)));
            log.Save({});
        }
        main.ShowChangelogManager_();
        // Put back before the first check, because a failing QVERIFY returns from the test and
        // would leave the global settings pointing at a service that is gone.
        vell::networking::SetServiceSettings({});
        QVERIFY(main.GetChangelogManager());
        auto* window = qobject_cast<QQuickWindow*>(main.GetChangelogManager()->GetQmlObject());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Compared once, without retrying, so both lists have to be filled by the time the window
        // is exposed.
        QCOMPARE(main.GetChangelogManager()->ServerModel().rowCount(), 2);
        QCOMPARE(main.GetChangelogManager()->LocalModel().rowCount(), 4);
        QObject* localList = window->findChild<QObject*>(vell::qt::changelog_manager_window::kLocalList);
        // The index counts from 0, so the third local row is chosen; the Load button checked below
        // has to be enabled for it.
        localList->setProperty("index", 2);
        const QImage image = Grab(window, "changelog-manager.png");
        // Dividing by the ratio turns image pixels into logical ones: at a ratio of 2 a picture of
        // 1300 by 800 still gives 650 by 400.
        QCOMPARE(image.size() / image.devicePixelRatio(), QSize(650, 400));
        auto* button = window->findChild<QQuickItem*>(vell::qt::changelog_manager_window::kLoadSelectedButton);
        QVERIFY(button->isEnabled());
    }

    // Editing from the main window: a selection band with the cut tool its button opened
    // over it, then the tool of the fixture's vamp opened by a double click on its region.
    // The screen is saved, so that the tool windows show over the main window.
    void editingFromTheMainWindow()
    {
        MainControllerHarness harness;
        PrepareEditingShow(harness);
        vell::qt::MusicalMainController& main = harness.Open();
        auto* window = qobject_cast<QQuickWindow*>(harness.Window());
        // Placed at the screen's origin so that the screen area captured below is exactly the one
        // the window covers.
        window->setGeometry(0, 0, 1366, 768);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(main.GetTimelineController() && !main.GetTimelineController()->GetRegions().empty());
        const auto screen = [window](QWindow* tool, const char* fileName) {
            // Keeps the tool inside the captured area of 1366 by 768, over the main window.
            tool->setPosition(400, 200);
            if (!QTest::qWaitForWindowExposed(tool))
                return QImage();
            // Called for the frames it draws. The picture it saves shows the main window alone and
            // is overwritten by the screen capture under the same name.
            Grab(window, fileName);
            // Window id 0 means the whole screen, which is what brings the separate tool window
            // into the picture.
            const QImage image = window->screen()->grabWindow(0, 0, 0, 1366, 768).toImage();
            image.save(QStringLiteral(VELL_TEST_ARTIFACTS_DIR "/") + QLatin1String(fileName));
            return image;
        };

        auto* timeline = harness.Property(main_window::kTimelineControl).value<QQuickItem*>();
        timeline->setProperty(vell::qt::time_line::kSelectionStart, 40);
        timeline->setProperty(vell::qt::time_line::kSelectionEnd, 80);
        timeline->setProperty(vell::qt::time_line::kSelectionActive, true);
        auto* cutButton = window->findChild<QQuickItem*>(QStringLiteral("cutToolButton"));
        QTest::mouseClick(window, Qt::LeftButton, {}, cutButton->mapToScene(cutButton->boundingRect().center()).toPoint());
        // Open tools are looked up by a character: 'B' gives the cut tool here and '@' the vamp
        // tool below.
        auto* cut = qobject_cast<QWindow*>(main.GetOpenTool('B')->GetQmlObject());
        QVERIFY(!screen(cut, "main-editing.png").isNull());
        // Closed first, so that it does not appear in the vamp tool's picture.
        cut->close();

        for (const auto& region : main.GetTimelineController()->GetRegions())
            if (region->GetEvent()->EventId() == "fixture.vamp") {
                // A real double click also delivers a single click first, so both handlers run in
                // that order.
                region->Clicked_();
                region->DoubleClicked_();
                // Leaves the loop straight after the handlers, so the region list is not walked
                // further once a tool has been opened.
                break;
            }
        QVERIFY(main.GetOpenTool('@'));
        auto* vamp = qobject_cast<QWindow*>(main.GetOpenTool('@')->GetQmlObject());
        QCOMPARE(vamp->property("value").toString(), QString::fromUtf8("\u221E"));
        QVERIFY(!screen(vamp, "main-vamp-tool.png").isNull());
    }

    // The OSC window with two destinations, and its edit window creating a third.
    void oscWindows()
    {
        MainControllerHarness harness;
        harness.product.showRehearsalNotice = false;
        harness.Open();
        // Set when the harness makes its player, so it is read only after Open().
        Interface* player = harness.product.last;
        // Done before the manager is built, so that its window opens with both destinations. The
        // second one names TCP explicitly; the first leaves the protocol to the constructor's
        // default.
        player->GetChangeLogEditor()->UpdateNetworks(
            {CL::NetworkPath("NETWORK0", "Desk A", "127.0.0.1", 8001),
             CL::NetworkPath("lx", "Lighting", "127.0.0.2", 53000, CL::NetworkPath::kTcp)});
        // Built on an empty owner, this pointer refers to the player but never deletes it, and
        // keeps nothing alive. It must not be used after the harness, and is destroyed before it
        // as the later local.
        const std::shared_ptr<Interface> shared(std::shared_ptr<Interface>(), player);
        vell::qt::OscManagerController manager(&harness.Engine(), vell::osc::OscSettings(), shared, nullptr);
        auto* window = qobject_cast<QQuickWindow*>(manager.GetQmlObject());
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The grab is in device pixels and the window size is logical, so the ratio is divided out
        // before they are compared.
        QCOMPARE(Grab(window, "osc-manager.png").size() / window->devicePixelRatio(), window->size());
        QVERIFY(QMetaObject::invokeMethod(window, "openNewNetwork"));
        // The edit window is a property of the manager's window. The cast gives null if it is not
        // set, which the check below catches before it is used.
        auto* edit = qobject_cast<QQuickWindow*>(window->property("editWindow").value<QObject*>());
        QVERIFY(edit && QTest::qWaitForWindowExposed(edit));
        // The title tells creating a destination from editing an existing one.
        QCOMPARE(edit->title(), QStringLiteral("Create Network Destination"));
        QVERIFY(!Grab(edit, "osc-network-edit.png").isNull());
        edit->close();
        window->hide();
    }

    // The MIDI source window with three inputs and a learned row, the audio output window,
    // and the output paths window with a path and its dialog.
    void midiAudioAndOutputPathWindows()
    {
        auto input = std::make_shared<vell_midi::VirtualMidiInput>();
        for (const char* source : {"Keys A", "Keys B", "Pads"})
            input->AddSource(source);
        // The three sources and the audio endpoints are swapped in before the harness opens, so
        // the program sees these and not the devices of the machine it runs on.
        vell_midi::SetMidiInputBackend(input);
        vell::audio::testing::SetRenderEndpointsOverride({{"hw:A", "Speakers"}, {"hw:B", "Monitor"}});
        MainControllerHarness harness;
        harness.product.showRehearsalNotice = false;
        harness.product.showAudioManager = true;
        vell::qt::MusicalMainController& main = harness.Open();
        // Stored in the player before the MIDI window opens, so that the window has a learned row
        // to show.
        harness.product.last->SetMidiCommand(0, 0x90, 0, 60);

        main.ShowMidiManager_();
        QVERIFY(main.GetMidiManager());
        auto* midi = qobject_cast<QQuickWindow*>(main.GetMidiManager()->GetQmlObject());
        QVERIFY(midi && QTest::qWaitForWindowExposed(midi));
        QVERIFY(!Grab(midi, "midi-manager.png").isNull());
        // Each of the three windows is hidden before the next one is opened, so that they do not
        // cover each other.
        midi->hide();

        main.ShowAudioManager_();
        // This window is found by its title among the visible top level windows. The title must
        // match exactly; if none does, the pointer stays null and the check below fails.
        QQuickWindow* audio = nullptr;
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible() && window->title() == QStringLiteral("Audio Manager"))
                audio = qobject_cast<QQuickWindow*>(window);
        QVERIFY(audio && QTest::qWaitForWindowExposed(audio));
        QVERIFY(!Grab(audio, "audio-manager.png").isNull());
        audio->hide();

        QVERIFY(QMetaObject::invokeMethod(harness.Window(), "outputPathsOpened"));
        QQuickWindow* paths = nullptr;
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible() && window->title() == QStringLiteral("Output Paths"))
                paths = qobject_cast<QQuickWindow*>(window);
        QVERIFY(paths && QTest::qWaitForWindowExposed(paths));
        // "Monitor" is the name of one of the two endpoints set at the start of the test. The
        // arguments are matched by type, so the call returns false if the QML side does not take
        // two strings.
        QVERIFY(QMetaObject::invokeMethod(paths, "createPathRequest", Q_ARG(QString, "Front"),
                                          Q_ARG(QString, "Monitor")));
        // Selects the path just created, for the picture and for the dialog opened on it.
        paths->setProperty("currentIndex", 0);
        QVERIFY(!Grab(paths, "output-paths.png").isNull());
        QVariant tool;
        // QML functions without declared types take and return QVariant, so both the argument and
        // the result are wrapped; the window is then unpacked from the result.
        QVERIFY(QMetaObject::invokeMethod(paths, "openTool", Q_RETURN_ARG(QVariant, tool), Q_ARG(QVariant, true)));
        auto* toolWindow = qobject_cast<QQuickWindow*>(tool.value<QObject*>());
        QVERIFY(toolWindow && QTest::qWaitForWindowExposed(toolWindow));
        QVERIFY(!Grab(toolWindow, "output-path-tool.png").isNull());
        toolWindow->close();
        paths->hide();

        // Undoes the two global replacements made at the start of the test.
        vell::audio::testing::ClearRenderEndpointsOverride();
        vell_midi::SetMidiInputBackend(nullptr);
    }
};

// Generates main(), which creates the application object and runs the test slots. The moc file is
// included below because a class with Q_OBJECT defined in a source file has its generated code
// compiled in that same file.
QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
