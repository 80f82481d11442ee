/*
 * Drives one real QML main window from outside and checks what it shows and which signals it
 * raises. A test writes window properties, emits window signals or calls QML functions by name,
 * then reads items found by object name or counts the signals a spy caught. The window is made
 * once in initTestCase and keeps its state from one test to the next, so the order of the slots
 * matters. Checks that wait on animation, layout or image loading use the QTRY macros, which poll
 * until a timeout. A few tests look beside the window, at the loaded libraries, the module's
 * qmldir and a separate engine.
 */
#include "MainWindowFixture.h"

#include <QColor>
#include <QFile>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>

// These imports register the statically linked QML plugins. Without them nothing refers to the
// plugin classes, so the linker may drop them and the QML import statements would fail at run
// time.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace main_window = vell::qt::musical_main;

namespace {

// Calls a QML function by its bare name. Untyped QML functions take and return QVariant, so the
// arguments and the result are passed as that type. The argument count must be known when
// compiling, hence one case for each of none, one and two. If the call fails, the result stays an
// invalid QVariant, which then fails the caller's comparison.
QVariant Call(QObject* object, const char* function, const QVariantList& arguments = {})
{
    QVariant result;
    switch (arguments.size()) {
    case 0:
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result));
        break;
    case 1:
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, arguments[0]));
        break;
    default:
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, arguments[0]),
                                  Q_ARG(QVariant, arguments[1]));
        break;
    }
    return result;
}

// A signal is also a method in the meta-object, so invoking it by name emits it. QVERIFY2 records
// the failure and returns from this helper, not from the test that called it.
void Emit(QObject* object, const char* signal)
{
    QVERIFY2(QMetaObject::invokeMethod(object, signal), signal);
}

// A missing item gives the text "<missing name>" instead of a null dereference, so the failed
// comparison tells which object name was not found.
QString TextOf(QObject* object, const char* name)
{
    QObject* text = object->findChild<QObject*>(QLatin1String(name));
    return text ? text->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

} // namespace

// Qt Test runs the private slots in the order they are declared. Moving a slot can change the
// window state it starts from, above all for beforeAnyEvent and for the first hold of the fade
// button.
class MusicalMainTest : public QObject {
    Q_OBJECT

private:
    // Windows are slow to make in sanitizer builds, so one serves every test; a test that
    // opens a popup or changes a flag puts it back.
    std::unique_ptr<MainWindowFixture> main_;

    // These three look the control up through the window's properties on each call, so they hold
    // no pointer of their own. They need the fixture that initTestCase makes.
    QObject* Banner() const { return main_->Property(main_->Window(), main_window::kStatusBannerControl); }
    QObject* Timeline() const { return main_->Property(main_->Window(), main_window::kTimelineControl); }
    QObject* EditPanel() const { return main_->Property(main_->Window(), main_window::kEditPanelControl); }

private slots:
    void initTestCase()
    {
        // Resources in a static library are not registered by themselves. This has to come before
        // the fixture, because the window's images are resource files.
        Q_INIT_RESOURCE(musical_ui_images);
        main_ = std::make_unique<MainWindowFixture>();
        // A failed check in initTestCase makes Qt Test skip the test functions, so the tests below
        // can use the window and the menu without checking them again.
        QVERIFY(main_->Window());
        QVERIFY(main_->Menu()->GetQmlObject());
    }

    void cleanupTestCase() { main_.reset(); }

    // The widget library is large: loading it (through the platform module's paths) made
    // every start slower and the program larger. It comes only with the windows that need it.
    void theMainWindowLoadsNoWidgetLibrary()
    {
        // On Linux this file lists the files mapped into the process, so a shared library that was
        // loaded, even indirectly, shows up by name. By now the fixture has loaded the main
        // window.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly | QIODevice::Text));
        QVERIFY(!maps.readAll().contains("libQt6Widgets"));
    }

    void qmldirDescribesTheModule()
    {
        QFile file(QStringLiteral(":/qt/qml/com/marrowlane/musical_ui/qmldir"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        // Split into a list so that contains compares whole lines. A search in the raw text would
        // also accept a name that is only part of a longer one.
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        for (const char* line : {"module com.marrowlane.musical_ui", "optional plugin musical_uiplugin",
                                 "classname com_marrowlane_musical_uiPlugin", "depends QtQuick",
                                 "prefer :/qt/qml/com/marrowlane/musical_ui/"})
            QVERIFY2(lines.contains(QLatin1String(line)), line);
        // arg replaces both %1 marks, so "MixerView" must appear as "MixerView 1.0
        // qml/MixerView.qml". A new QML type that others may import needs its name added here.
        for (const char* type : {"AudioManager", "EditPanel", "EventListView", "JumpToBar", "MarkerListView",
                                 "Indicator", "MidiManager", "MidiManagerCommand",
                                 "MarkerTool", "MixerView", "MusicalMain", "NetworkEditWindow", "OscManager",
                                 "OutputPathTool", "OutputPathsWindow",
                                 "PlayControl", "ResponsiveMenu", "ScoreView", "ShowBannerValue", "ShowStatusBanner",
                                 "TimeLineEditPanel", "TimeLineStartEndSelector"})
            QVERIFY2(lines.contains(QStringLiteral("%1 1.0 qml/%1.qml").arg(QLatin1String(type))), type);
    }

    // No window places the bar range selector, so its import is checked here: an engine that
    // finds the modules only in Qt's own folder and the resources, nothing in the build folder.
    void barRangeSelectorCreatesFromTheResources()
    {
        QQmlEngine engine;
        // This replaces the default import paths, which include the program's own folder. With
        // them in place, a module lying beside the test program could hide one missing from the
        // resources.
        engine.setImportPathList({QLibraryInfo::path(QLibraryInfo::QmlImportsPath), QStringLiteral("qrc:/qt/qml")});
        QList<QQmlError> warnings;
        // Some QML errors, such as a failed binding, do not stop the object from being created.
        // They are gathered here because create would still succeed.
        connect(&engine, &QQmlEngine::warnings, this,
                [&warnings](const QList<QQmlError>& list) { warnings += list; });
        QQmlComponent component(&engine);
        // The URL is only the base for relative names and for error messages; the QML text comes
        // from the string, so no such file has to exist.
        component.setData("import QtQuick\nimport com.marrowlane.vell_ui\nimport com.marrowlane.musical_ui\n"
                          "Item { VellTheme { id: theme }\n  TimeLineStartEndSelector { hasOut: true }\n}\n",
                          QUrl(QStringLiteral("file:///placing/TimeLineStartEndSelector.qml")));
        // Declared after the engine and the component, so the created object is destroyed before
        // them.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // Printed before the check, since isEmpty alone would not say what went wrong.
        for (const auto& warning : warnings)
            qWarning() << warning.toString();
        QVERIFY(warnings.isEmpty());
    }

    // Every name the controller and the event bridge use must exist.
    void everyNameExists()
    {
        // The names are plain strings, so a renamed QML property or function would compile and
        // then fail silently at run time. Each check passes the name as its message to show which
        // one is gone.
        QQuickWindow* window = main_->Window();
        const QMetaObject* meta = window->metaObject();
        for (const char* name : main_window::kProperties)
            QVERIFY2(meta->indexOfProperty(name) >= 0, name);
        for (const char* name : main_window::kSignals) {
            // Two failures are told apart from a good spy here: no spy at all, and a spy that is
            // not connected to a signal.
            auto spy = MainWindowFixture::Spy(window, name);
            QVERIFY2(spy && spy->isValid(), name);
        }
        // indexOfMethod matches a full normalized signature, so these entries must carry their
        // argument types, unlike the bare names given to Call.
        for (const char* name : main_window::kFunctions)
            QVERIFY2(meta->indexOfMethod(name) >= 0, name);
        for (const char* name : main_window::kBannerFunctions)
            QVERIFY2(Banner()->metaObject()->indexOfMethod(name) >= 0, name);
        for (const char* name : main_window::kTimelineFunctions)
            QVERIFY2(Timeline()->metaObject()->indexOfMethod(name) >= 0, name);
        for (const char* name : main_window::kObjectNames)
            QVERIFY2(main_->Find(name), name);
        for (const char* name : main_window::kEditBarSignals) {
            auto spy = MainWindowFixture::Spy(main_->Find(main_window::kEditBar), name);
            QVERIFY2(spy && spy->isValid(), name);
        }
        QVERIFY(main_->Property(window, main_window::kAboutWindow));
        QVERIFY(main_->Property(window, main_window::kScoreControl));
    }

    // First, while the window is as the controller gets it.
    void beforeAnyEvent()
    {
        // Must stay above the tests that write to the window, such as
        // bannerShowsWhatTheBridgeWrites and transport, because they change the values read here.
        QQuickWindow* window = main_->Window();
        QCOMPARE(window->title(), QString("Pellmora"));
        QCOMPARE(window->minimumSize(), QSize(1366, 768));
        QVERIFY(window->isVisible());
        // The banner pads the bar number to four digits and the beat to two even before a value
        // has come.
        QCOMPARE(TextOf(Banner(), "measureText"), QString("0000"));
        QCOMPARE(TextOf(Banner(), "beatText"), QString("00"));
        for (const char* value : {main_window::kKey, main_window::kTranspose, main_window::kTempo,
                                  main_window::kTempoScale, main_window::kMeter})
            QCOMPARE(window->property(value).toString(), QString("TBD"));
        // With no label the flow control must not be seen, so its background is fully transparent
        // (alpha 0). The next test sets a label and expects an opaque colour.
        QObject* flowControl = Banner()->findChild<QObject*>("flowControl");
        QCOMPARE(flowControl->property("labelText").toString(), QString());
        QCOMPARE(flowControl->property("valueText").toString(), QString());
        QCOMPARE(flowControl->findChild<QObject*>("valueBackground")->property("color").value<QColor>().alpha(), 0);

        // Transport: nothing is playing yet.
        QVERIFY(!main_->Find(main_window::kStopButton)->property("toggled").toBool());
        // Pause and fade make sense only during play, so they stay disabled until playStarted. The
        // transport rows show the later states.
        QVERIFY(!main_->Find(main_window::kPauseButton)->property("enabled").toBool());
        QVERIFY(!main_->Find(main_window::kPauseButton)->property("toggled").toBool());
        QVERIFY(!main_->Find(main_window::kFadeButton)->property("enabled").toBool());
    }

    void bannerShowsWhatTheBridgeWrites()
    {
        QQuickWindow* window = main_->Window();
        window->setProperty(main_window::kMeasure, "12");
        window->setProperty(main_window::kBeat, "3");
        // The label alone is enough to bring up the background; no flow control value is written
        // here.
        window->setProperty(main_window::kFlowControlLabel, "Vamp");
        QCOMPARE(TextOf(Banner(), "measureText"), QString("0012"));
        QCOMPARE(TextOf(Banner(), "beatText"), QString("03"));
        QObject* flowControl = Banner()->findChild<QObject*>("flowControl");
        QCOMPARE(flowControl->findChild<QObject*>("valueBackground")->property("color").value<QColor>(),
                 QColor("#333"));
    }

    void zeroFill_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shown");
        QTest::newRow("12, 4") << "12" << 4 << "0012";
        QTest::newRow("3, 2") << "3" << 2 << "03";
        // A number longer than the width comes back whole. Cutting it to four characters would
        // show a wrong bar.
        QTest::newRow("12345, 4") << "12345" << 4 << "12345";
        // The width counts digits and not the point: "1.5" has two digits, so two zeros are added
        // and the result is five characters long.
        QTest::newRow("1.5, 4") << "1.5" << 4 << "001.5";
    }
    void zeroFill()
    {
        QFETCH(QString, number);
        QFETCH(int, width);
        QFETCH(QString, shown);
        // A QString and an int go in one list, which takes the two-argument case of Call.
        QCOMPARE(Call(Banner(), "zeroFill", {number, width}).toString(), shown);
    }

    // Every row starts from "stopped", which gives the state the window starts in.
    void transport_data()
    {
        // Each row lists the window signals to emit in order, then the button states expected
        // after the last one.
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("stopToggled");
        QTest::addColumn<bool>("pauseEnabled");
        QTest::addColumn<bool>("pauseToggled");
        QTest::addColumn<bool>("fadeEnabled");
        QTest::newRow("played") << QStringList{"playStarted"} << true << true << false << true;
        // Pausing lights the pause button and disables fade, while stop stays lit because the song
        // has not ended.
        QTest::newRow("paused") << QStringList{"playStarted", "paused"} << true << true << true << false;
        // A pause without play lights the pause button but enables nothing, so the toggled and
        // enabled states do not follow each other.
        QTest::newRow("paused while stopped") << QStringList{"paused"} << false << false << true << false;
        // Fade is disabled while a fade runs, so it cannot be started twice; stop and pause stay
        // as they were during play.
        QTest::newRow("fading") << QStringList{"playStarted", "fading"} << true << true << false << false;
        // Stopping must also clear the pause light left by "paused", or the next song would start
        // with it lit.
        QTest::newRow("stopped") << QStringList{"playStarted", "paused", "stopped"} << false << false << false
                                 << false;
    }
    void transport()
    {
        QFETCH(QStringList, events);
        // Clears what the previous row or test left in the shared window.
        Emit(main_->Window(), "stopped");
        for (const QString& event : events)
            Emit(main_->Window(), event.toLatin1().constData());
        // QTEST compares with the column of the current row that has this name, so no QFETCH is
        // needed for the four states.
        QTEST(main_->Find(main_window::kStopButton)->property("toggled").toBool(), "stopToggled");
        QTEST(main_->Find(main_window::kPauseButton)->property("enabled").toBool(), "pauseEnabled");
        QTEST(main_->Find(main_window::kPauseButton)->property("toggled").toBool(), "pauseToggled");
        QTEST(main_->Find(main_window::kFadeButton)->property("enabled").toBool(), "fadeEnabled");
    }

    void transportButtonsRaiseTheWindowSignals_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("signal");
        QTest::newRow("Prev") << main_window::kPrevButton << main_window::kPrevSong;
        QTest::newRow("Next") << main_window::kNextButton << main_window::kNextSong;
        QTest::newRow("Stop") << main_window::kStopButton << main_window::kStop;
        QTest::newRow("Play") << main_window::kPlayButton << main_window::kPlay;
        QTest::newRow("Pause") << main_window::kPauseButton << main_window::kPause;
        QTest::newRow("Exit Vamp") << main_window::kContinueButton << main_window::kContinueFlow;
    }
    void transportButtonsRaiseTheWindowSignals()
    {
        QFETCH(QString, button);
        QFETCH(QString, signal);
        // Pause is disabled until play has started, and a disabled button ignores clicks. The spy
        // is made afterwards, so it counts only what the click causes.
        Emit(main_->Window(), "playStarted");
        auto spy = MainWindowFixture::Spy(main_->Window(), signal.toLatin1().constData());
        main_->ClickItem(main_->Find<QQuickItem>(button.toLatin1().constData()));
        // Exactly one: zero means the button is not wired to the signal, two that it is wired
        // twice.
        QCOMPARE(spy->count(), 1);
    }

    void toolButtonsCarryTicks_data()
    {
        QTest::addColumn<bool>("selection");
        QTest::addColumn<QString>("panelSignal");
        QTest::addColumn<QString>("windowSignal");
        // One base unit is 25 ticks. The playhead's x includes the view scale, so 80 / 2 = 40 base
        // units and 40 * 25 = 1000 ticks. The selection is already in base units, so its ends give
        // 40 * 25 = 1000 and 80 * 25 = 2000 without dividing by the scale.
        QTest::addColumn<QVariantList>("ticks");
        // View scale 2, playhead at x 80; the selection runs from 40 to 80 base units.
        QTest::newRow("cut at the playhead") << false << "cutButtonPressed" << main_window::kCutButtonPressed
                                             << QVariantList{1000, 1000};
        // A caesura is a single point and carries one tick, while a cut without a selection sends
        // the playhead twice, as start and end.
        QTest::newRow("caesura at the playhead") << false << "caesuraButtonPressed"
                                                 << main_window::kCaesuraButtonPressed << QVariantList{1000};
        QTest::newRow("vamp over the selection") << true << "vampButtonPressed" << main_window::kVampButtonPressed
                                                 << QVariantList{1000, 2000};
        // A marker takes one tick even with a selection: the start, 40 * 25 = 1000. The end, 2000,
        // is not sent.
        QTest::newRow("marker at the selection") << true << "markerButtonPressed"
                                                 << main_window::kMarkerButtonPressed << QVariantList{1000};
        QTest::newRow("tempo over the selection") << true << "tempoButtonPressed" << main_window::kTempoButtonPressed
                                                  << QVariantList{1000, 2000};
    }
    void toolButtonsCarryTicks()
    {
        QFETCH(bool, selection);
        QFETCH(QString, panelSignal);
        QFETCH(QString, windowSignal);
        QFETCH(QVariantList, ticks);
        QObject* timeline = Timeline();
        // All of the state is written for each row, because the timeline keeps the scale, playhead
        // and selection of the row before.
        timeline->setProperty("viewScale", 2.0);
        main_->Property(timeline, "playheadItem")->setProperty("x", 80);
        timeline->setProperty("selectionStart", 40);
        timeline->setProperty("selectionEnd", 80);
        timeline->setProperty("selectionActive", selection);
        auto spy = MainWindowFixture::Spy(main_->Window(), windowSignal.toLatin1().constData());
        // The panel's signal is emitted without arguments, so the ticks seen by the window spy
        // must have been added on the way from the panel to the window.
        Emit(EditPanel(), panelSignal.toLatin1().constData());
        QCOMPARE(spy->count(), 1);
        QCOMPARE(spy->first(), ticks);
    }

    void selectionFunctionsWorkInTicks()
    {
        QQuickWindow* window = main_->Window();
        // A scale other than 1 shows that the conversion leaves it out: 1000 / 25 = 40 and 5000 /
        // 25 = 200, with no factor of 0.5.
        Timeline()->setProperty("viewScale", 0.5);
        Call(window, "setSelectionStart", {1000});
        Call(window, "setSelectionEnd", {5000});
        QCOMPARE(Timeline()->property("selectionStart").toInt(), 40);
        QCOMPARE(Timeline()->property("selectionEnd").toInt(), 200);
        QVERIFY(Timeline()->property("selectionActive").toBool());
        // Reading back multiplies by 25 again, so callers work in ticks while the timeline stores
        // base units.
        QCOMPARE(Call(window, "getSelectionStart").toDouble(), 1000.0);
        QCOMPARE(Call(window, "getSelectionEnd").toDouble(), 5000.0);
        // Animated: the scale arrives at its end value.
        Call(Timeline(), "zoomin", {0.6, true});
        // The step is added to the scale: 0.5 + 0.6 = 1.1. QTRY_COMPARE waits for the animation to
        // end.
        QTRY_COMPARE(Timeline()->property("viewScale").toDouble(), 1.1);
        Timeline()->setProperty("viewScale", 0.5);
        Call(Timeline(), "zoomout", {0.6, true});
        // 0.5 - 0.6 would be -0.1, so the scale stops at its lower limit, 0.15.
        QTRY_COMPARE(Timeline()->property("viewScale").toDouble(), 0.15);
        Timeline()->setProperty("viewScale", 3.5);
        Call(Timeline(), "zoomin", {0.6, true});
        // 3.5 + 0.6 would be 4.1, so the scale stops at its upper limit, 4.0.
        QTRY_COMPARE(Timeline()->property("viewScale").toDouble(), 4.0);
    }

    void jumpToBar()
    {
        QQuickWindow* window = main_->Window();
        // An item has active focus only in an active window, so without this the typed keys would
        // not reach the field.
        QVERIFY(main_->Activate());
        QObject* popup = main_->Find(main_window::kJumpToBarPopup);
        QObject* field = main_->Find(main_window::kBarNumberField);
        auto jumps = MainWindowFixture::Spy(window, main_window::kJumpToBar);

        Call(window, "startJumpToBar");
        // A popup is visible from the start of its opening transition but "opened" only at the
        // end, so this waits until it can take input.
        QTRY_VERIFY(popup->property("opened").toBool());
        QTRY_VERIFY(field->property("activeFocus").toBool());
        QTest::keyClick(window, '1');
        QTest::keyClick(window, '2');
        QTest::keyClick(window, Qt::Key_Return);
        // Return sends the number and empties the field but leaves the popup open, because the
        // answer comes later through jumpToBarResult.
        QCOMPARE(jumps->count(), 1);
        QCOMPARE(jumps->first().first().toString(), QString("12"));
        QVERIFY(popup->property("visible").toBool());
        QCOMPARE(field->property("text").toString(), QString());

        // This function is invoked with a plain bool, so it cannot go through Call, which passes
        // QVariants.
        QVERIFY(QMetaObject::invokeMethod(window, "jumpToBarResult", Q_ARG(bool, false)));
        QCOMPARE(field->property("text").toString(), QString("Bar not found!"));
        // The message is selected so that the next key typed replaces it.
        QCOMPARE(field->property("selectedText").toString(), QString("Bar not found!"));
        QVERIFY(popup->property("visible").toBool());
        QVERIFY(QMetaObject::invokeMethod(window, "jumpToBarResult", Q_ARG(bool, true)));
        // Success closes the popup and removes the message. Closing may be animated, hence the
        // wait.
        QTRY_VERIFY(!popup->property("visible").toBool());
        QCOMPARE(field->property("text").toString(), QString());

        // OK closes the popup whatever the result will be.
        Call(window, "startJumpToBar");
        QTRY_VERIFY(popup->property("opened").toBool());
        QTest::keyClick(window, '7');
        // The button is looked up beneath the field's parent, so the two must stay under the same
        // parent in the QML.
        main_->ClickItem(static_cast<QQuickItem*>(field->parent())->findChild<QQuickItem*>("okButton"));
        // The spy has run since the start of the test, so this is the second jump in all.
        QCOMPARE(jumps->count(), 2);
        QCOMPARE(jumps->last().first().toString(), QString("7"));
        // No jumpToBarResult is sent in this half, so the click alone must have closed the popup.
        QTRY_VERIFY(!popup->property("visible").toBool());
    }

    void barOrBeatClickOpensTheJumpPopup()
    {
        QObject* popup = main_->Find(main_window::kJumpToBarPopup);
        main_->ClickItem(Banner()->findChild<QQuickItem*>("measureText"));
        QTRY_VERIFY(popup->property("opened").toBool());
        // Reporting success is used here just to close the popup, so that it does not cover the
        // window in later tests.
        QVERIFY(QMetaObject::invokeMethod(main_->Window(), "jumpToBarResult", Q_ARG(bool, true)));
        QTRY_VERIFY(!popup->property("visible").toBool());
    }

    // The notice's timer is read and fired by the test, so no clock decides the outcome:
    // each call starts the half second afresh, and only its end puts the notice out.
    void oscNoticeStaysLitUntilHalfASecondAfterTheLastCall()
    {
        QObject* osc = Banner()->findChild<QObject*>("oscNotice");
        QObject* timer = Banner()->findChild<QObject*>("oscTimer");
        QVERIFY(osc && timer);
        const QColor lit("lawngreen");
        const QColor unlit("dimgray");
        // Holds only if no earlier test has lit the notice.
        QCOMPARE(osc->property("color").value<QColor>(), unlit);
        QCOMPARE(timer->property("interval").toInt(), 500);
        QCOMPARE(timer->property("repeat").toBool(), false);

        Call(Banner(), "highlightOscNotice");
        QVERIFY(timer->property("running").toBool());
        // Made after the first call, so it sees only what the second one does to a timer that is
        // already running.
        QSignalSpy restarts(timer, SIGNAL(runningChanged()));
        Call(Banner(), "highlightOscNotice");
        QCOMPARE(restarts.count(), 2); // stopped and started again: the half second counts anew
        QVERIFY(timer->property("running").toBool());
        QCOMPARE(osc->property("color").value<QColor>(), lit);
        timer->setProperty("running", false); // the test's own clock from here
        // Emitting the signal runs the QML handler at once, as if the half second had passed.
        QVERIFY(QMetaObject::invokeMethod(timer, "triggered"));
        QCOMPARE(osc->property("color").value<QColor>(), unlit);

        Call(Banner(), "highlightOscOutgoingNotice");
        // Outgoing messages light the same notice in another colour, so the two directions can be
        // told apart.
        QCOMPARE(osc->property("color").value<QColor>(), QColor("#FFD700"));
        Call(Banner(), "highlightMidiNotice");
        QCOMPARE(Banner()->findChild<QObject*>("midiNotice")->property("color").value<QColor>(), lit);
    }

    void fadeButtonTakesNoRoomWhenHidden()
    {
        QQuickItem* fade = main_->Find<QQuickItem>(main_window::kFadeButton);
        QQuickItem* playControl = main_->Find<QQuickItem>("playControl");
        // Read while the button is shown, as the width to come back to at the end.
        const qreal withFade = playControl->width();
        main_->Window()->setProperty(main_window::kShowFade, false);
        QCOMPARE(fade->width(), 0.0);
        QVERIFY(!fade->parentItem()->isVisible());
        // The control must shrink by more than the button's own width, so the room around the
        // button has to go too. Layouts are updated later, hence the wait.
        QTRY_VERIFY(playControl->width() < withFade - fade->implicitWidth());
        main_->Window()->setProperty(main_window::kShowFade, true);
        QTRY_COMPARE(playControl->width(), withFade);
    }

    void holdingFadeOffersTheFadeTimes()
    {
        QQuickWindow* window = main_->Window();
        // Enables the fade button; while it is disabled it would ignore the press.
        Emit(window, "playStarted");
        auto fades = MainWindowFixture::Spy(window, main_window::kFade);
        QQuickItem* fade = main_->Find<QQuickItem>(main_window::kFadeButton);
        // The menu is made by the first hold.
        QVERIFY(!window->findChild<QObject*>("fadeMenu"));
        // Mouse events are sent to the window, so the item's centre is first turned into scene
        // coordinates.
        const QPoint centre = fade->mapToScene(fade->boundingRect().center()).toPoint();

        // Press and release are sent apart: the button has to stay down until the hold is noticed
        // and the menu opens.
        QTest::mousePress(window, Qt::LeftButton, {}, centre);
        QObject* menu = nullptr;
        // The search is repeated at each poll, because the menu does not exist at first. The null
        // check comes before the property is read.
        QTRY_VERIFY((menu = window->findChild<QObject*>("fadeMenu")) && menu->property("opened").toBool());
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre);
        // Releasing after a hold must not count as a click, or a fade would start before a time is
        // chosen.
        QCOMPARE(fades->count(), 0);

        QQuickItem* fiveSeconds = nullptr;
        // Index 2 is the third entry. The function returns a QQuickItem pointer, so it is invoked
        // directly instead of through Call.
        QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, fiveSeconds), Q_ARG(int, 2)));
        QCOMPARE(fiveSeconds->property("text").toString(), QString("5 seconds"));
        main_->ClickItem(fiveSeconds);
        QCOMPARE(fades->count(), 1);
        // The signal carries milliseconds: 5 seconds gives 5000.
        QCOMPARE(fades->first().first().toInt(), 5000);

        main_->ClickItem(fade);
        QCOMPARE(fades->count(), 2);
        // A short click fades over 3000 ms even after 5 seconds was chosen, so the menu's choice
        // is not kept for the next click.
        QCOMPARE(fades->last().first().toInt(), 3000);
    }

    void scoreTabShowsOnlyWithShowScore()
    {
        QQuickItem* scoreTab = main_->Find<QQuickItem>("scoreTab");
        QVERIFY(!scoreTab->isVisible());
        main_->Window()->setProperty(main_window::kShowScore, true);
        QVERIFY(scoreTab->isVisible());
        // Showing the score must not hide the edit tab.
        QVERIFY(main_->Find<QQuickItem>("musicEditTab")->isVisible());
        main_->Window()->setProperty(main_window::kShowScore, false);
    }

    void closeLeavesTheWindowOpen()
    {
        QQuickWindow* window = main_->Window();
        auto closing = MainWindowFixture::Spy(window, main_window::kClosing);
        // The window refuses the close event and raises a signal instead, so closing is a request
        // that the receiver decides on. The tests below also need the window to stay open.
        window->close();
        QCOMPARE(closing->count(), 1);
        QVERIFY(window->isVisible());
    }

    void plusKeyZoomsIn()
    {
        QVERIFY(main_->Activate());
        // The spy sits on the menu's controller, so the key must pass from the window through the
        // menu to it.
        QSignalSpy zoomIn(main_->Menu(), &vell::qt::ResponsiveMenuController::ZoomInRequested);
        QTest::keyClick(main_->Window(), Qt::Key_Plus);
        QCOMPARE(zoomIn.count(), 1);
    }

    // Qt's image reader finds the file behind a resource name given without its suffix.
    void suffixLessImagesLoad()
    {
        QQuickWindow* window = main_->Window();
        window->setProperty(main_window::kCornerLogoSource, "qrc:/images/tessaly");
        QObject* logo = main_->Find("cornerLogo");
        QObject* menuIcon = main_->Find("menuIcon");
        QCOMPARE(menuIcon->property("source").toUrl(), QUrl("qrc:/images/responsive_menu"));
        // The value of Image.Ready in Qt Quick. The C++ class of Image is not public, so its enum
        // cannot be named here.
        const int ready = 1;
        QTRY_COMPARE(logo->property("status").toInt(), ready);
        QTRY_COMPARE(menuIcon->property("status").toInt(), ready);
        // Each button is waited for on its own, as images may finish loading at different times.
        for (const char* button : {main_window::kPrevButton, main_window::kNextButton, main_window::kStopButton,
                                   main_window::kPlayButton, main_window::kPauseButton, main_window::kContinueButton,
                                   main_window::kFadeButton})
            QTRY_COMPARE(main_->Find(button)->findChild<QObject*>("icon")->property("status").toInt(), ready);
    }
};

// Makes the application object, which must be a GUI one for windows and input. In a target that
// links Qt Widgets this macro would make a QApplication and so load the library that
// theMainWindowLoadsNoWidgetLibrary forbids. The moc file is included because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(MusicalMainTest)
#include "MusicalMainTest.moc"
