// The ten edit tools: their windows, the base that fills the bar and beat choosers, and
// the events they create and change through the edit controller, with this product's
// player interface on a copy of the demo show.
#include "DemoShowCopy.h"
#include "RecorderDestination.h"
#include "WrittenShow.h"

#include "harness/HeadlessInterface.h"
#include "musical_ui/ShowManager.h"
#include "controllers/bars/BarListModel.h"
#include "controllers/tools/CaesuraToolController.h"
#include "controllers/tools/ClickToolController.h"
#include "controllers/tools/CutToolController.h"
#include "controllers/editing/EditController.h"
#include "controllers/editing/EditModel.h"
#include "controllers/tools/EditToolQml.h"
#include "controllers/tools/MarkerToolController.h"
#include "controllers/tools/OscToolController.h"
#include "controllers/tools/RepeatToolController.h"
#include "controllers/tools/SkipToolController.h"
#include "controllers/tools/TempoToolController.h"
#include "controllers/timeline/TimelineController.h"
#include "controllers/tools/TransposeToolController.h"
#include "controllers/tools/VampToolController.h"
#include "vell_tessaly/Tessaly2Interface.h"
#include "vell_ui/BarAndBeatPanelQml.h"

#include "vell_core/Caesura.h"
#include "vell_core/Click.h"
#include "vell_core/CopyVellEvent.h"
#include "vell_core/Cut.h"
#include "vell_core/Editor.h"
#include "vell_core/SfxProperties.h"
#include "vell_core/OscProperties.h"
#include "vell_core/Osc.h"
#include "vell_core/Fermata.h"
#include "vell_core/SongLog.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

using namespace vell::qt;
namespace names = vell::qt::edit_tool;
namespace panel = vell::qt::bar_and_beat_panel;

namespace {

// Song "1" of the demo: 4/4 with 480 ticks a quarter.
uint32_t DemoTick(int bar, int beat)
{
    // Bars and beats count from 1, so bar 6 beat 2 is 5 * 1920 + 480 = 10080. Bar 0 would give a
    // negative number that wraps in the unsigned result.
    return static_cast<uint32_t>((bar - 1) * 1920 + (beat - 1) * 480);
}

// Brings the bar list's beats into the form a chooser's model property has after toList(), so that
// the two can be compared. A variant holding something other than a list of uint gives an empty
// list.
QVariantList Numbers(const QVariant& beats)
{
    QVariantList numbers;
    for (const uint beat : beats.value<QList<uint>>())
        numbers << beat;
    return numbers;
}

// Opens the base's protected choosers to the test.
class ProbeTool : public CutToolController {
public:
    using CutToolController::CutToolController;
    using EditToolController::SetBeatInputs;
};

} // namespace

// The fixture builds the two panels anew for each test; a test then opens a show, makes a tool,
// picks bars and beats, confirms, and compares the song's log before, after and after one Undo.
// The QML engine and the settings folder live through the whole run, the rest is torn down by
// cleanup.
class EditToolsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoShowCopy> show_;
    // A test fills either this or show_. Both own the folder the player works on, so they have to
    // outlive the player.
    std::unique_ptr<WrittenShow> written_;
    QTemporaryDir settings_;
    QQmlApplicationEngine engine_;
    std::shared_ptr<Interface> player_;
    std::shared_ptr<vell::ShowManager> manager_;
    std::shared_ptr<EditModel> model_;
    // Created without a parent and therefore owned here. The edit controller is given a plain
    // pointer to it, so it may go only after the controller.
    std::unique_ptr<QQuickItem> panel_;
    std::unique_ptr<QQuickItem> timelinePanel_;
    std::unique_ptr<TimelineController> timeline_;
    std::unique_ptr<EditController> controller_;
    std::unique_ptr<QSignalSpy> errors_;

    // The product's player over the folder, song loaded, with the edit controller over
    // the real edit panel as the main window makes it.
    void Open(std::shared_ptr<Interface> player, const std::string& song)
    {
        // Each object is built from those before it, so this order is fixed: the player goes into
        // the manager, both go into the models and controllers, and the edit controller takes the
        // timeline by reference.
        player_ = std::move(player);
        player_->LoadSong(song);
        manager_ = std::make_shared<vell::ShowManager>(player_, &engine_);
        model_ = std::make_shared<EditModel>(manager_, true);
        timeline_ = std::make_unique<TimelineController>(
            timelinePanel_->property("timelineControl").value<QObject*>(), &engine_, player_, manager_, model_, false,
            true);
        controller_ =
            std::make_unique<EditController>(&engine_, manager_, model_, player_, panel_.get(), *timeline_, true);
        // Connected before OnSongLoaded, so that an error raised while the song is taken over is
        // recorded as well.
        errors_ = std::make_unique<QSignalSpy>(controller_.get(), &QmlController::error);
        // The player loading a song and the controller hearing of it are two separate steps. A
        // test that changes songs has to make both calls itself.
        controller_->OnSongLoaded(song);
    }
    void OpenDemo()
    {
        show_ = std::make_unique<DemoShowCopy>();
        // The log is edited before the player is created on the folder, so the player reads the
        // added events at its first load.
        show_->EditChangeLog(&DemoShowCopy::AddEditingEvents);
        Open(std::make_shared<vell::Tessaly2Interface>(show_->Folder().toStdString(), settings_.path().toStdString(),
                                                       nullptr),
             "1");
    }
    // A song starting at 1440, between its second and third beat (960 ticks a quarter).
    void OpenWritten()
    {
        written_ = std::make_unique<WrittenShow>(std::vector<WrittenShow::Song>{{"1", 1440, 7680, 7680, {}, 0}});
        // The written show has no MIDI files: the headless player.
        Open(std::make_shared<HeadlessInterface>(written_->Folder().toStdString(), settings_.path().toStdString()),
             "1");
    }

    template <typename Tool>
    std::unique_ptr<Tool> MakeTool()
    {
        // The tool gets a plain pointer to the controller. Tests hold the tool as a local, which
        // is destroyed before cleanup resets the controller.
        auto tool = std::make_unique<Tool>(&engine_, player_, controller_.get());
        tool->ConnectQml();
        // As the main window does: a value change reloads the change log.
        connect(tool.get(), &EditToolController::valuesUpdated, controller_.get(),
                [this] { controller_->ReloadChangeLog({}, false); });
        return tool;
    }
    static QObject* Window(const EditToolController& tool) { return tool.GetQmlObject(); }
    static QObject* Child(const EditToolController& tool, const char* name)
    {
        // Searches all levels below the window by object name and returns null when there is none.
        // Callers use the result unchecked, so a wrong name ends in a crash rather than a failed
        // check.
        return tool.GetQmlObject()->findChild<QObject*>(name);
    }
    // Picks the bar and beat in a pair of choosers as the operator does.
    static void Choose(EditToolController& tool, bool in, const QString& bar, int beat)
    {
        // Bars are labels, not numbers, so the row is found by comparing text, and the first match
        // wins.
        const BarListModel& bars = *tool.GetBarList();
        int row = -1;
        for (int r = 0; r < bars.rowCount() && row < 0; ++r)
            if (bars.data(bars.index(r), BarListModel::BarRole).toString() == bar)
                row = r;
        // A failed check inside a helper returns from the helper alone: the test is marked as
        // failed but carries on with the choosers as they were.
        QVERIFY2(row >= 0, qPrintable(bar));
        // Setting the index stands in for the pick; the request that fills the beat chooser for
        // that row is then called directly. The beat is set last, when its list belongs to the new
        // bar.
        Child(tool, in ? panel::kInBarInput : panel::kOutBarInput)->setProperty(panel::kCurrentIndex, row);
        if (in)
            tool.onInBeatInputUpdateRequest(row);
        else
            tool.onOutBeatInputUpdateRequest(row);
        // The chooser needs a position, not a beat number. In a bar with beats 3 and 4, beat 4 is
        // index 1; a beat the bar doesn't have gives -1, no choice.
        const auto beats = bars.getBeats(row).value<QList<uint>>();
        Child(tool, in ? panel::kInBeatInput : panel::kOutBeatInput)
            ->setProperty(panel::kCurrentIndex, static_cast<int>(beats.indexOf(static_cast<uint>(beat))));
    }
    // Calls the window's QML function by name, as no C++ declaration of it exists. The result is
    // ignored, so a renamed function would show up as an event that was never made.
    static void Ok(const EditToolController& tool) { QMetaObject::invokeMethod(Window(tool), "confirm"); }
    static void TypeCount(const EditToolController& tool, const QString& text)
    {
        // Writes the text and not the number, so that the window has to parse and limit it when OK
        // is called.
        Window(tool)->setProperty(names::kValue, text);
    }

    // Every event of the current song's log, one line each.
    std::string LogText()
    {
        // Fetched from the player on every call, so after a song change the text describes the
        // song now loaded.
        const CL::SongLog& log = *player_->GetSongLog();
        std::ostringstream out;
        // Generic, so that one body serves the sequence of each event type. The sequences are
        // written in a fixed order, which makes two texts comparable as whole strings.
        const auto write = [&out](const auto& sequence) {
            for (const auto& event : sequence) {
                event.WriteString(out);
                out << "\n";
            }
        };
        write(log.GetVamps());
        write(log.GetRepeats());
        write(log.GetCuts());
        write(log.GetTranspositions());
        write(log.GetTempoScales());
        write(log.GetMarkers());
        write(log.GetClicks());
        write(log.GetFermatas());
        write(log.GetCaesuras());
        write(log.GetOscs());
        return out.str();
    }
    // The current log's event with the id, copied; null when none.
    std::unique_ptr<cmn::VellEvent> EventWithId(const std::string& id)
    {
        for (const auto& [eventId, event] : player_->GetChangeLogEditor()->GetEventsByEventId("1"))
            if (eventId == id)
                return CL::CopyVellEvent(*event);
        return nullptr;
    }
    // One Undo brings the log back to before.
    void CheckOneUndoRestores(const std::string& before)
    {
        // Without this check an edit that did nothing would pass, since the log would be equal
        // before and after the Undo.
        QVERIFY(LogText() != before);
        controller_->UndoRequested();
        QCOMPARE(LogText(), before);
    }
    QString LastError() const
    {
        return errors_->isEmpty() ? QString()
                                  : QString::fromStdString(errors_->last()[0].value<std::string>() + " / " +
                                                           errors_->last()[1].value<std::string>());
    }

private slots:
    void initTestCase()
    {
        UseRecorderDestination();
        // Has to be set before the first component loads, because the engine resolves QML imports
        // through this path at that time.
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    void init()
    {
        QQmlComponent component(&engine_,
                                QUrl(QStringLiteral("qrc:/qt/qml/com/marrowlane/musical_ui/qml/EditPanel.qml")));
        // create() returns null when the QML has errors, and the cast returns null when the root
        // isn't an item. Either way the next check stops the test before it starts and prints the
        // component's error text.
        panel_.reset(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(panel_, qPrintable(component.errorString()));
        QQmlComponent timeline(&engine_,
                               QUrl(QStringLiteral("qrc:/qt/qml/com/marrowlane/musical_ui/qml/TimeLineEditPanel.qml")));
        timelinePanel_.reset(qobject_cast<QQuickItem*>(timeline.create()));
        QVERIFY2(timelinePanel_, qPrintable(timeline.errorString()));
    }
    void cleanup()
    {
        // Goes from users to used: the edit controller refers to the timeline, both work on the
        // panels, and the player reads the show's folder, so the folders go last.
        controller_.reset();
        timeline_.reset();
        model_.reset();
        // Tests that only create a window open no show and leave the manager null, yet cleanup
        // runs after them too.
        if (manager_)
            manager_->Shutdown();
        manager_.reset();
        player_.reset();
        panel_.reset();
        timelinePanel_.reset();
        errors_.reset();
        show_.reset();
        written_.reset();
    }

    // Each window has every name its controller uses, its titles and its fixed width.
    void everyWindowHasItsNames_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("properties");
        QTest::addColumn<QStringList>("signalNames");
        QTest::addColumn<QString>("editTitle");
        QTest::addColumn<QString>("newTitle");
        // Window width as a multiple of the panel's comboBoxWidth: 4.5 for the caesura and OSC
        // windows, 2.5 for the others.
        QTest::addColumn<double>("factor");
        // The name tables are separate arrays, but a test column has one type, so each is copied
        // into a QStringList.
        const auto list = [](const auto& names) {
            QStringList out;
            for (const char* name : names)
                out << name;
            return out;
        };
        QTest::newRow("caesura") << names::caesura::kUrl << list(names::caesura::kProperties)
                                 << list(names::caesura::kSignals) << "Edit Caesura" << "Create Caesura" << 4.5;
        QTest::newRow("click") << names::click::kUrl << list(names::click::kProperties)
                               << list(names::click::kSignals) << "Edit Click Resolution"
                               << "Change Click Resolution" << 2.5;
        QTest::newRow("cut") << names::cut::kUrl << list(names::cut::kProperties) << list(names::cut::kSignals)
                             << "Edit Cut" << "Create Cut" << 2.5;
        QTest::newRow("marker") << names::marker::kUrl << list(names::marker::kProperties)
                                << list(names::marker::kSignals) << "Edit Marker" << "Create Marker" << 2.5;
        QTest::newRow("skip") << names::skip::kUrl << list(names::skip::kProperties) << list(names::skip::kSignals)
                              << "Edit Skip" << "Create Skip" << 2.5;
        QTest::newRow("vamp") << names::vamp::kUrl << list(names::vamp::kProperties) << list(names::vamp::kSignals)
                              << "Edit Vamp" << "Create Vamp" << 2.5;
        QTest::newRow("osc") << names::osc::kUrl << list(names::osc::kProperties) << list(names::osc::kSignals)
                             << "Edit OSC Command" << "Create OSC Command" << 4.5;
        QTest::newRow("transpose") << names::transpose::kUrl << list(names::transpose::kProperties)
                                   << list(names::transpose::kSignals) << "Edit Transposition" << "Transpose Key"
                                   << 2.5;
        QTest::newRow("tempo") << names::tempo::kUrl << list(names::tempo::kProperties)
                               << list(names::tempo::kSignals) << "Edit Tempo Scale" << "Scale Tempo" << 2.5;
        QTest::newRow("repeat") << names::repeat::kUrl << list(names::repeat::kProperties)
                                << list(names::repeat::kSignals) << "Edit Repeat" << "Create Repeat" << 2.5;
    }
    void everyWindowHasItsNames()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, properties);
        QFETCH(QStringList, signalNames);
        QFETCH(QString, editTitle);
        QFETCH(QString, newTitle);
        QFETCH(double, factor);
        // The window is created from its URL without a controller, so this checks the QML side of
        // the contract by itself.
        QQmlComponent component(&engine_, QUrl(url));
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        const QMetaObject* meta = window->metaObject();
        // A misspelt name would otherwise stay hidden: setProperty() on an unknown name silently
        // adds a dynamic property to the object instead of failing.
        for (const char* name : names::kCommonProperties)
            QVERIFY2(meta->indexOfProperty(name) >= 0, name);
        for (const QString& name : properties)
            QVERIFY2(meta->indexOfProperty(qPrintable(name)) >= 0, qPrintable(name));
        // indexOfSignal() looks for the full signature, so a changed parameter type fails here
        // just as a changed name does.
        for (const char* name : names::kCommonSignals)
            QVERIFY2(meta->indexOfSignal(name) >= 0, name);
        for (const QString& name : signalNames)
            QVERIFY2(meta->indexOfSignal(qPrintable(name)) >= 0, qPrintable(name));
        QObject* barPanel = window->findChild<QObject*>(panel::kPanel);
        QVERIFY(barPanel);
        for (const char* name : panel::kInputs)
            QVERIFY2(window->findChild<QObject*>(name), name);
        for (const char* name : panel::kSignals)
            QVERIFY2(barPanel->metaObject()->indexOfSignal(name) >= 0, name);

        auto* quickWindow = qobject_cast<QQuickWindow*>(window.get());
        QCOMPARE(quickWindow->title(), newTitle);
        // The title follows the mode while the window exists, so one window shows both titles.
        window->setProperty(names::kIsEdit, true);
        QCOMPARE(quickWindow->title(), editTitle);
        // The product is cut to a whole number because window sizes are integers: a comboBoxWidth
        // of 75 times 4.5 is 337.5 and is compared as 337. Equal minimum and maximum are what
        // keeps the user from resizing.
        const int width = static_cast<int>(barPanel->property("comboBoxWidth").toDouble() * factor);
        QCOMPARE(quickWindow->width(), width);
        QCOMPARE(quickWindow->minimumWidth(), width);
        QCOMPARE(quickWindow->maximumWidth(), width);
        QCOMPARE(quickWindow->minimumHeight(), quickWindow->maximumHeight());
    }

    // OK sends only the request of the window's mode and closes it; closing sends none.
    void okSendsOneRequestOfTheMode_data()
    {
        QTest::addColumn<bool>("isEdit");
        QTest::addColumn<bool>("closeInstead");
        QTest::newRow("new") << false << false;
        QTest::newRow("edit") << true << false;
        QTest::newRow("closed") << false << true;
    }
    void okSendsOneRequestOfTheMode()
    {
        QFETCH(bool, isEdit);
        QFETCH(bool, closeInstead);
        QQmlComponent component(&engine_, QUrl(names::repeat::kUrl));
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        auto* quickWindow = qobject_cast<QQuickWindow*>(window.get());
        quickWindow->setProperty(names::kIsEdit, isEdit);
        quickWindow->show();
        // The signals are declared in QML and have no C++ member to point to, so the spies need
        // the textual form. The argument types must match the QML declaration exactly.
        QSignalSpy create(window.get(), SIGNAL(createRepeatRequest(QString, int, QString, int, int)));
        QSignalSpy change(window.get(), SIGNAL(changeRepeatRequest(QString, int, QString, int, int)));
        QSignalSpy closing(window.get(), SIGNAL(repeatToolClosing()));
        if (closeInstead)
            quickWindow->close();
        else
            QMetaObject::invokeMethod(window.get(), "confirm");
        // The condition binds before the "?", so the rows expect: new 1 and 0, edit 0 and 1,
        // closed 0 and 0. The closing signal comes once in all three, as OK closes the window too.
        QCOMPARE(create.count(), !closeInstead && !isEdit ? 1 : 0);
        QCOMPARE(change.count(), !closeInstead && isEdit ? 1 : 0);
        QCOMPARE(closing.count(), 1);
        QVERIFY(!quickWindow->isVisible());
        // The fifth argument is the count. Nothing was typed, so it is the window's own starting
        // value, 2.
        if (!closeInstead)
            QCOMPARE(create.isEmpty() ? change.first().at(4).toInt() : create.first().at(4).toInt(), 2);
    }

    // One Return in a closed bar chooser reaches the panel and the column: one event.
    void oneReturnAddsOneEvent()
    {
        OpenDemo();
        auto tool = MakeTool<SkipToolController>();
        tool->onSkipButtonClicked();
        auto* window = qobject_cast<QQuickWindow*>(Window(*tool));
        Choose(*tool, true, "3", 1);
        Choose(*tool, false, "4", 1);
        // Key events reach a chooser only in an exposed window, and focus arrives through the
        // event loop. Hence the wait here and the retrying check below; without them the key could
        // be lost.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* chooser = qobject_cast<QQuickItem*>(Child(*tool, panel::kInBarInput));
        chooser->forceActiveFocus();
        QTRY_VERIFY(chooser->hasActiveFocus());
        const size_t before = player_->GetSongLog()->GetFermatas().size();
        QSignalSpy requests(window, SIGNAL(createSkipRequest(QVariant, QVariant, QVariant, QVariant)));
        // The key goes to the focused chooser and from there upwards. If two handlers on the way
        // both confirmed, the spy would count 2 and a second request would follow.
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(requests.count(), 1);
        QCOMPARE(player_->GetSongLog()->GetFermatas().size(), before + 1);
        QVERIFY(errors_->isEmpty());
    }

    void theWindowFollowsThePanelsInBar()
    {
        OpenDemo();
        auto tool = MakeTool<CutToolController>();
        tool->onCutButtonClicked();
        // Created after the window was opened, so that bar changes made while opening don't count.
        QSignalSpy changed(Window(*tool), SIGNAL(inBarChanged()));
        Choose(*tool, true, "5", 1);
        QCOMPARE(changed.count(), 1);
    }

    // A new caesura proposes the id at the chosen tick; an edited one keeps its own.
    void theInBarProposesTheIdOfANewEvent()
    {
        OpenDemo();
        auto tool = MakeTool<CaesuraToolController>();
        tool->onCaesuraButtonClicked(TL::BarsBeats(), 0);
        // Bar 6 beat 2 is tick 10080, so the proposed id is "caesura.10080": the type name, a dot
        // and the start tick.
        Choose(*tool, true, "6", 2);
        QCOMPARE(Window(*tool)->property(names::kEventId).toString(),
                 QString("caesura.%1").arg(DemoTick(6, 2)));
        // Turns the same window into an edit window by hand. The next bar choice passes through
        // the same code as before, and the mode alone has to keep it from replacing the id.
        Window(*tool)->setProperty(names::kIsEdit, true);
        Window(*tool)->setProperty(names::kEventId, "fixture.caesura");
        Choose(*tool, true, "7", 1);
        QCOMPARE(Window(*tool)->property(names::kEventId).toString(), QString("fixture.caesura"));
    }

    void aStartOutsideTheListChoosesTheFirstBar()
    {
        OpenDemo();
        auto tool = MakeTool<CutToolController>();
        // Neither bar is in the list. The choosers fall back to row 0 instead of -1, and the beat
        // goes to index 0 as well although beat 2 was asked for.
        tool->onCutButtonClicked(TL::BarsBeats(0, "99", 2), TL::BarsBeats(0, "98", 1));
        QCOMPARE(Child(*tool, panel::kInBarInput)->property(panel::kCurrentIndex).toInt(), 0);
        QCOMPARE(Child(*tool, panel::kOutBarInput)->property(panel::kCurrentIndex).toInt(), 0);
        QCOMPARE(Child(*tool, panel::kInBeatInput)->property(panel::kCurrentIndex).toInt(), 0);
    }

    void beatInputsFollowTheRows_data()
    {
        QTest::addColumn<QString>("startBar");
        QTest::addColumn<int>("startBeat");
        QTest::addColumn<QString>("endBar");
        QTest::addColumn<int>("endBeat");
        QTest::addColumn<int>("inRow");
        QTest::addColumn<int>("inIndex");
        QTest::addColumn<int>("outRow");
        QTest::addColumn<int>("outIndex");
        // An unknown start bar resets both ends to row 0, index 0; the end at bar 5 beat 2 is
        // dropped although that bar exists.
        QTest::newRow("start not listed") << "99" << 3 << "5" << 2 << 0 << 0 << 0 << 0;
        QTest::newRow("first bar") << "1" << 3 << "1" << 4 << 0 << 2 << 0 << 3;
        // The end bar lies before the start bar, so the end takes over the start's row 5 and index
        // 2, and its own beat 4 is lost.
        QTest::newRow("end before start") << "6" << 3 << "2" << 4 << 5 << 2 << 5 << 2;
        // With full bars from "1" on, row is bar minus 1 and index is beat minus 1: bar 5 beat 4
        // gives row 4, index 3.
        QTest::newRow("ordinary") << "3" << 2 << "5" << 4 << 2 << 1 << 4 << 3;
    }
    void beatInputsFollowTheRows()
    {
        QFETCH(QString, startBar);
        QFETCH(int, startBeat);
        QFETCH(QString, endBar);
        QFETCH(int, endBeat);
        QFETCH(int, inRow);
        QFETCH(int, inIndex);
        QFETCH(int, outRow);
        QFETCH(int, outIndex);
        OpenDemo();
        ProbeTool tool(&engine_, player_, controller_.get());
        // The ticks are all 0 here, so the rows can only be found by bar label and beat.
        tool.SetBeatInputs(TL::BarsBeats(0, startBar.toStdString(), startBeat),
                           TL::BarsBeats(0, endBar.toStdString(), endBeat));
        const BarListModel& bars = *tool.GetBarList();
        QObject* in = Child(tool, panel::kInBeatInput);
        QObject* out = Child(tool, panel::kOutBeatInput);
        QCOMPARE(in->property(panel::kModel).toList(), Numbers(bars.getBeats(inRow)));
        QCOMPARE(in->property(panel::kCurrentIndex).toInt(), inIndex);
        QCOMPARE(out->property(panel::kModel).toList(), Numbers(bars.getBeats(outRow)));
        QCOMPARE(out->property(panel::kCurrentIndex).toInt(), outIndex);
    }

    // A pickup bar's beats start at 3: its beats are found by their place in the list.
    void aPickupBarsBeatsArePlacedByPosition()
    {
        // Bar "1" holds just two beats, 3 at tick 0 and 4 at tick 960; bar "2" starts at 1920 with
        // the full four.
        written_ = std::make_unique<WrittenShow>(std::vector<WrittenShow::Song>{
            {"1", 0, 7680, 7680,
             {TL::BarsBeats(0, "1", 3), TL::BarsBeats(960, "1", 4), TL::BarsBeats(1920, "2", 1),
              TL::BarsBeats(2880, "2", 2), TL::BarsBeats(3840, "2", 3), TL::BarsBeats(4800, "2", 4)}}});
        Open(std::make_shared<HeadlessInterface>(written_->Folder().toStdString(), settings_.path().toStdString()),
             "1");
        ProbeTool tool(&engine_, player_, controller_.get());
        QCOMPARE(Numbers(tool.GetBarList()->getBeats(0)), QVariantList({3u, 4u}));
        // Taking beat minus 1 as the index would give 3 and 2, both past the end of a list of two;
        // by position beat 4 is 1 and beat 3 is 0. The end lies before the start within one bar
        // and still keeps its own beat: the replacement seen with an earlier end bar doesn't
        // happen here.
        tool.SetBeatInputs(TL::BarsBeats(960, "1", 4), TL::BarsBeats(0, "1", 3));
        QCOMPARE(Child(tool, panel::kInBeatInput)->property(panel::kCurrentIndex).toInt(), 1);
        QCOMPARE(Child(tool, panel::kOutBeatInput)->property(panel::kCurrentIndex).toInt(), 0);
    }

    void withoutAnEditControllerNothingIsForwarded()
    {
        OpenDemo();
        const std::string before = LogText();
        // Built directly, because MakeTool would pass the controller. Every forwarding call then
        // has to return false rather than follow the null pointer.
        CutToolController tool(&engine_, player_, nullptr);
        const CL::Cut cut(DemoTick(3, 1), DemoTick(4, 1), "cut.x");
        const unsigned int start = 0;
        QVERIFY(!tool.AddEvent(cut));
        QVERIFY(!tool.EditEventStartEndValues(cut, start, start));
        QVERIFY(!tool.EditEventStringValue(cut, "x"));
        QVERIFY(!tool.EditEventIntValue(cut, 1));
        QVERIFY(!tool.EditEventFloatValue(cut, 1.0f));
        QVERIFY(!tool.EditEventSFXPropertyValues(cut, CL::SfxProperties()));
        QVERIFY(!tool.EditEventOscPropertyValues(cut, CL::OscProperties()));
        QCOMPARE(LogText(), before);
    }

    void aBarRequestFillsTheBeatsAndKeepsTheIndex()
    {
        OpenDemo();
        auto tool = MakeTool<CutToolController>();
        tool->onCutButtonClicked(TL::BarsBeats(0, "2", 3), TL::BarsBeats(0, "2", 3));
        QObject* in = Child(*tool, panel::kInBeatInput);
        // Row 3 is bar "4". The window opened on beat 3, index 2, and a new bar replaces the list
        // of beats but leaves that index alone.
        tool->onInBeatInputUpdateRequest(3);
        QCOMPARE(in->property(panel::kModel).toList(), Numbers(tool->GetBarList()->getBeats(3)));
        QCOMPARE(in->property(panel::kCurrentIndex).toInt(), 2);
    }

    void aNewSkipIsAFermataOverTheRange()
    {
        OpenDemo();
        const std::string before = LogText();
        auto tool = MakeTool<SkipToolController>();
        tool->onSkipButtonClicked();
        Choose(*tool, true, "3", 1);
        Choose(*tool, false, "4", 1);
        Ok(*tool);
        // The id uses the stored type's name, not the tool's: a skip starting at tick 3840 is
        // "fermata.3840".
        const auto skip = EventWithId(QString("fermata.%1").arg(DemoTick(3, 1)).toStdString());
        QVERIFY(skip);
        QCOMPARE(skip->code(), CL::Fermata::kCode);
        QCOMPARE(skip->start(), DemoTick(3, 1));
        QCOMPARE(skip->end(), DemoTick(4, 1));
        CheckOneUndoRestores(before);
    }

    void aNewRepeatCountsTwo()
    {
        OpenDemo();
        const std::string before = LogText();
        auto tool = MakeTool<RepeatToolController>();
        tool->onRepeatButtonClicked();
        Choose(*tool, true, "12", 1);
        Choose(*tool, false, "13", 1);
        Ok(*tool);
        // Bar 12 beat 1 is 11 * 1920 = 21120, so the id is "repeat.21120". No count was typed; the
        // 2 comes from the window.
        const auto repeat = EventWithId(QString("repeat.%1").arg(DemoTick(12, 1)).toStdString());
        QVERIFY(repeat);
        QCOMPARE(repeat->int_value(), 2);
        CheckOneUndoRestores(before);
    }

    void selectAllTransposesTheWholeSong()
    {
        OpenDemo();
        const std::string before = LogText();
        auto tool = MakeTool<TransposeToolController>();
        tool->onTransposeButtonClicked();
        QMetaObject::invokeMethod(Child(*tool, panel::kPanel), "selectAll");
        // A new transposition starts at 0, so three steps up give the 3 checked below.
        for (int i = 0; i < 3; ++i)
            QMetaObject::invokeMethod(Window(*tool), "increment");
        Ok(*tool);
        const auto transpose = EventWithId("transpose.0");
        QVERIFY(transpose);
        QCOMPARE(transpose->start(), uint32_t(0));
        QCOMPARE(transpose->int_value(), 3);
        CheckOneUndoRestores(before);
    }

    // The count field as typed: what OK sends and what the field then shows.
    void theVampCountIsClampedAndZeroIsEndless_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        // The infinity sign is accepted as input too, so an untouched endless field can be
        // confirmed as it stands.
        QTest::newRow("endless") << QString::fromUtf8("\u221E") << 0 << QString::fromUtf8("\u221E");
        // 500 is the upper limit: 700 is lowered before it is sent, and the field shows the
        // lowered value.
        QTest::newRow("too many") << "700" << 500 << "500";
        QTest::newRow("zero") << "0" << 0 << QString::fromUtf8("\u221E");
        QTest::newRow("some") << "7" << 7 << "7";
    }
    void theVampCountIsClampedAndZeroIsEndless()
    {
        QFETCH(QString, typed);
        QFETCH(int, count);
        QFETCH(QString, shown);
        OpenDemo();
        const std::string before = LogText();
        auto tool = MakeTool<VampToolController>();
        tool->onVampButtonClicked();
        Choose(*tool, true, "9", 1);
        Choose(*tool, false, "10", 1);
        TypeCount(*tool, typed);
        Ok(*tool);
        // OK closes the window, but the tool still holds the object, so the text it wrote back can
        // be read.
        QCOMPARE(Window(*tool)->property(names::kValue).toString(), shown);
        const auto vamp = EventWithId(QString("vamp.%1").arg(DemoTick(9, 1)).toStdString());
        QVERIFY(vamp);
        QCOMPARE(vamp->int_value(), count);

        // A second tool opens the stored vamp for editing, which checks the way back from count to
        // text. It isn't confirmed, so it adds nothing to the history and one Undo still suffices.
        auto editor = MakeTool<VampToolController>();
        editor->onVampEdit(vamp.get());
        QCOMPARE(Window(*editor)->property(names::kValue).toString(), count == 0 ? QString::fromUtf8("\u221E") : shown);
        CheckOneUndoRestores(before);
    }

    // Range and count of an existing vamp change in one step of the history.
    void aChangedVampIsUndoneByOneUndo()
    {
        OpenDemo();
        const std::string before = LogText();
        auto tool = MakeTool<VampToolController>();
        const auto vamp = EventWithId("fixture.vamp");
        tool->onVampEdit(vamp.get());
        // The stored count is 0 and shows as endless, so typing 3 below is a real change of the
        // count as well as of the range.
        QCOMPARE(Window(*tool)->property(names::kValue).toString(), QString::fromUtf8("\u221E"));
        // Clear of the song's own vamp before and the repeat after.
        Choose(*tool, true, "3", 3);
        Choose(*tool, false, "4", 4);
        TypeCount(*tool, "3");
        Ok(*tool);
        const auto changed = EventWithId("fixture.vamp");
        QVERIFY(changed);
        // The range moves to ticks 4800 and 7200: 2 * 1920 + 2 * 480 and 3 * 1920 + 3 * 480. The
        // id stays the same although the start changed.
        QCOMPARE(changed->start(), DemoTick(3, 3));
        QCOMPARE(changed->end(), DemoTick(4, 4));
        QCOMPARE(changed->int_value(), 3);
        QVERIFY(errors_->isEmpty());
        // If range and count were recorded as two steps, one Undo would take back just one of them
        // and the texts would differ.
        CheckOneUndoRestores(before);
    }

    // 0.95 in single precision times 100 is 95; in double it would truncate to 94.
    void theTempoShowsPercentAndStoresTheScale()
    {
        OpenDemo();
        const std::string before = LogText();
        auto tool = MakeTool<TempoToolController>();
        // The copied event is destroyed at the end of this statement, so the tool must take what
        // it needs from it now; OK comes later and can't go back to the pointer.
        tool->onTempoEdit(EventWithId("fixture.tempo").get());
        QCOMPARE(Window(*tool)->property(names::kIntValue).toInt(), 95);
        TypeCount(*tool, "120");
        Ok(*tool);
        // Single-precision values near 1.2 lie about 1.2e-7 apart, so this tolerance forgives a
        // few rounding steps but not a wrong percent.
        QVERIFY(std::abs(EventWithId("fixture.tempo")->float_value() - 1.2f) < 1e-6);
        CheckOneUndoRestores(before);
    }

    // What OK sends and the field then shows, per window, for a typed text; text that is not
    // a number shows the count again in the tempo and repeat windows, the endless count in
    // the vamp window, and stays as typed with its count unchanged in the transpose window.
    // A number is the whole text but for blanks around it, an optional sign and digits.
    void theCountFieldTakesNumbersOnly_data()
    {
        QTest::addColumn<QString>("url");
        // The create signal's full signature as text, as the spy in the test needs it.
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("shown");
        // The lower limit of the tempo is 50, so 3 is raised to it in both the request and the
        // field.
        QTest::newRow("tempo below") << names::tempo::kUrl << names::tempo::kCreate << 100 << "3" << 50 << "50";
        QTest::newRow("tempo text") << names::tempo::kUrl << names::tempo::kCreate << 100 << "abc" << 100 << "100";
        QTest::newRow("repeat text") << names::repeat::kUrl << names::repeat::kCreate << 4 << "abc" << 4 << "4";
        QTest::newRow("vamp text") << names::vamp::kUrl << names::vamp::kCreate << 4 << "abc" << 0
                                   << QString::fromUtf8("\u221E");
        QTest::newRow("transpose text") << names::transpose::kUrl << names::transpose::kCreate << 3 << "abc" << 3
                                        << "abc";
        // The upper limit of a transposition is 6. A number outside the range rewrites the field,
        // whereas text that isn't a number leaves this window's field as typed.
        QTest::newRow("transpose above") << names::transpose::kUrl << names::transpose::kCreate << 3 << "9" << 6
                                         << "6";
        // A parser that stops at the first odd character would read 3 here. The whole text has to
        // be a number, so the count stays 2.
        QTest::newRow("transpose trailing letters") << names::transpose::kUrl << names::transpose::kCreate << 2
                                                    << "3abc" << 2 << "3abc";
        QTest::newRow("transpose hexadecimal") << names::transpose::kUrl << names::transpose::kCreate << 2 << "0x5"
                                               << 2 << "0x5";
        // Refused rather than cut to 1: the count stays 2.
        QTest::newRow("transpose fraction") << names::transpose::kUrl << names::transpose::kCreate << 2 << "1.9" << 2
                                            << "1.9";
        QTest::newRow("transpose plus sign") << names::transpose::kUrl << names::transpose::kCreate << 2 << "+4" << 4
                                             << "+4";
        QTest::newRow("transpose minus sign") << names::transpose::kUrl << names::transpose::kCreate << 2 << "-5"
                                              << -5 << "-5";
        QTest::newRow("transpose blank before") << names::transpose::kUrl << names::transpose::kCreate << 2 << " 3"
                                                << 3 << " 3";
        QTest::newRow("transpose blanks around") << names::transpose::kUrl << names::transpose::kCreate << 2
                                                 << "\t-3 " << -3 << "\t-3 ";
        QTest::newRow("transpose blank inside") << names::transpose::kUrl << names::transpose::kCreate << 2 << "3 4"
                                                << 2 << "3 4";
        // JavaScript's Number() turns blanks into 0, which would reset the transposition. Here
        // blanks count as no number and the 2 is kept.
        QTest::newRow("transpose blanks only") << names::transpose::kUrl << names::transpose::kCreate << 2 << "  "
                                               << 2 << "  ";
        // A valid number is sent without its blanks, but the field keeps them. In the next row the
        // text isn't a number, so this window puts its count 4 back.
        QTest::newRow("repeat blanks around") << names::repeat::kUrl << names::repeat::kCreate << 4 << " 7 " << 7
                                              << " 7 ";
        QTest::newRow("repeat trailing letters") << names::repeat::kUrl << names::repeat::kCreate << 4 << "7x" << 4
                                                 << "4";
    }
    void theCountFieldTakesNumbersOnly()
    {
        QFETCH(QString, url);
        QFETCH(QString, request);
        QFETCH(int, count);
        QFETCH(QString, typed);
        QFETCH(int, sent);
        QFETCH(QString, shown);
        QQmlComponent component(&engine_, QUrl(url));
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        // SIGNAL() turns its argument into text at compile time and so can't take a signature held
        // in a variable. The prefix that macro would add is put in front by hand.
        QSignalSpy create(window.get(), QByteArray(QT_STRINGIFY(QSIGNAL_CODE)) + request.toLatin1());
        QVERIFY(create.isValid());
        // The count goes in first as the value to fall back on. The text comes last, so it is what
        // the field holds at OK even if setting the count rewrites the field.
        window->setProperty(names::kIntValue, count);
        window->setProperty(names::kValue, typed);
        QMetaObject::invokeMethod(window.get(), "confirm");
        QCOMPARE(create.count(), 1);
        // The tempo window sends its percentage, 50 and not 0.5; the step to a scale is made after
        // the request, as the tempo test with 120 and 1.2 shows.
        QCOMPARE(create.first().at(4).toInt(), sent);
        QCOMPARE(window->property(names::kValue).toString(), shown);
    }

    void aMarkerChangesItsTextOnly()
    {
        OpenDemo();
        const std::string before = LogText();
        auto tool = MakeTool<MarkerToolController>();
        tool->onMarkerEdit(EventWithId("fixture.marker").get());
        QCOMPARE(Window(*tool)->property(names::kStrValue).toString(), QString("Fixture Marker"));
        Window(*tool)->setProperty(names::kStrValue, "Letter B");
        Ok(*tool);
        const auto marker = EventWithId("fixture.marker");
        QCOMPARE(marker->value(), std::string("Letter B"));
        // 9600 is bar 6 beat 1. The choosers weren't touched, so confirming them must give the
        // same start back.
        QCOMPARE(marker->start(), uint32_t(9600));
        CheckOneUndoRestores(before);
    }

    void theCaesuraNoteFollowsItsTarget_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("note");
        QTest::newRow("this product") << "fixture.caesura" << "Note: This caesura will only occur in Tessaly.";
        QTest::newRow("the other") << "fixture.caesura-other" << "Note: This caesura will only occur in Pellmora.";
    }
    void theCaesuraNoteFollowsItsTarget()
    {
        QFETCH(QString, id);
        QFETCH(QString, note);
        OpenDemo();
        auto tool = MakeTool<CaesuraToolController>();
        tool->onCaesuraEdit(EventWithId(id.toStdString()).get());
        // Both rows run under the same player, so the note has to come from the edited event and
        // not from the program that shows it.
        QCOMPARE(Window(*tool)->property(names::kToolNote).toString(), note);
        QCOMPARE(Window(*tool)->property(names::kEventId).toString(), id);
    }

    void theLastBeatHasNoShift()
    {
        OpenDemo();
        auto tool = MakeTool<CaesuraToolController>();
        tool->onCaesuraButtonClicked(TL::BarsBeats(), 0);
        Choose(*tool, true, "5", 1);
        QVERIFY(Window(*tool)->property(names::kInShiftEnabled).toBool());
        // The next beat is 480 ticks away and the largest shift is one less, so a shifted caesura
        // can't land on that beat.
        QCOMPARE(Window(*tool)->property(names::kInShiftMax).toInt(), 479);
        const BarListModel& bars = *tool->GetBarList();
        const int last = bars.rowCount() - 1;
        const auto beats = bars.getBeats(last).value<QList<uint>>();
        const QString lastBar = bars.data(bars.index(last), BarListModel::BarRole).toString();
        // The last listed beat has no following beat to bound a shift, so the shift is switched
        // off instead of being given a guessed limit.
        Choose(*tool, true, lastBar, static_cast<int>(beats.last()));
        QVERIFY(!Window(*tool)->property(names::kInShiftEnabled).toBool());
    }

    void theClickWindowOffersTheMetersValues()
    {
        OpenDemo();
        auto tool = MakeTool<ClickToolController>();
        tool->onClickButtonClicked();
        Choose(*tool, true, "3", 1);
        Choose(*tool, false, "5", 1);
        QVariantList expected;
        // The expected values are asked of the player for the same range, so the window is checked
        // against its source and not against a fixed list.
        for (const int value : player_->GetClickValues(DemoTick(3, 1), DemoTick(5, 1)))
            expected << value;
        QCOMPARE(Window(*tool)->property(names::kClickCountModel).toList(), expected);
        // Without an 8 in the list indexOf() would give -1 below, and the image check would fail
        // for an unclear reason.
        QVERIFY(expected.contains(8));
        Window(*tool)->setProperty(names::kClickCountIndex, expected.indexOf(8));
        auto* shown = Child(*tool, "shownNotehead");
        // The picture and the number both follow the chosen index: value 8 selects the image whose
        // name ends in 8.
        QCOMPARE(shown->property("source").toUrl(), QUrl("qrc:/images/notehead-8.svg"));
        QCOMPARE(Window(*tool)->property(names::kIntValue).toInt(), 8);
    }

    // The edited click's value is the one chosen; a value the meter no longer allows
    // shows the first one.
    void anEditedClickShowsItsCountOrTheFirstValue()
    {
        OpenDemo();
        auto tool = MakeTool<ClickToolController>();
        const auto stored = EventWithId("fixture.click");
        // The stored click lends its range and id; the value is set here, so the test doesn't
        // depend on the one in the log.
        CL::Click allowed(stored->start(), stored->end(), 8, stored->EventId());
        tool->onClickEdit(&allowed);
        QCOMPARE(Window(*tool)->property(names::kClickCountModel).toList(), (QVariantList{2, 4, 8, 16, 32}));
        QCOMPARE(Window(*tool)->property(names::kClickCountIndex).toInt(), 2);
        CL::Click click(stored->start(), stored->end(), 5, stored->EventId());
        // The same tool is opened again while its index is 2. The value 5 isn't among 2, 4, 8, 16,
        // 32, so the 0 below has been set anew and isn't left over from a fresh window.
        tool->onClickEdit(&click);
        QCOMPARE(Window(*tool)->property(names::kClickCountIndex).toInt(), 0);
    }

    void theOscChooserFindsTheNetwork_data()
    {
        QTest::addColumn<QString>("network");
        QTest::addColumn<int>("index");
        QTest::newRow("listed") << "lx" << 0;
        // A network that no longer exists leaves the chooser empty with -1. The bar choosers fall
        // back to row 0 instead, but here that would quietly send the message to another network.
        QTest::newRow("gone") << "gone" << -1;
    }
    void theOscChooserFindsTheNetwork()
    {
        QFETCH(QString, network);
        QFETCH(int, index);
        OpenDemo();
        auto tool = MakeTool<OscToolController>();
        CL::Osc osc(9600, CL::OscProperties("/cue/3/go", network.toStdString()), "fixture.osc");
        tool->onToolEdit(&osc, 0);
        QCOMPARE(Window(*tool)->property(names::kNetworkCurrentIndex).toInt(), index);
        QCOMPARE(Window(*tool)->property(names::kStrValue).toString(), QString("/cue/3/go"));
    }

    // The song changed under an open edit window: no change in either song.
    void aSongLoadedWhileEditingFailsTheEdit()
    {
        OpenDemo();
        auto tool = MakeTool<VampToolController>();
        tool->onVampEdit(EventWithId("fixture.vamp").get());
        const std::string song1 = LogText();
        // The player and the controller move on to song "2", but the tool isn't told: its window
        // still holds the vamp of song "1".
        player_->LoadSong("2");
        controller_->OnSongLoaded("2");
        const std::string song2 = LogText();
        errors_->clear();
        // This error comes from the tool and not from the edit controller, so it needs a spy of
        // its own.
        QSignalSpy toolErrors(tool.get(), &QmlController::error);
        TypeCount(*tool, "4");
        Ok(*tool);
        QCOMPARE(toolErrors.count(), 1);
        QCOMPARE(QString::fromStdString(toolErrors.first()[0].value<std::string>()),
                 QString("The edit could not be made on this song. The song changed while the tool was open."));
        QCOMPARE(QString::fromStdString(toolErrors.first()[1].value<std::string>()), QString("Edit Failed"));
        QCOMPARE(LogText(), song2);
        // A refused edit must leave no entry in the history, or the next Undo would appear to do
        // nothing.
        QVERIFY(!player_->GetChangeLogEditor()->CanUndo());
        // Song "1" is loaded again to show that the edit didn't reach it behind the song then
        // open.
        player_->LoadSong("1");
        controller_->OnSongLoaded("1");
        QCOMPARE(LogText(), song1);
    }

    // The song starts at 1440, between the beats at 960 and 1920: the bar list starts
    // with the beat at 960.
    void aCutBeforeTheStartBeginsAtTheStart()
    {
        OpenWritten();
        QCOMPARE(player_->GetCurrentStartTickIndex(), uint32_t(1440));
        const std::string before = LogText();
        auto tool = MakeTool<CutToolController>();
        tool->onCutButtonClicked();
        QCOMPARE(tool->GetBarList()->GetStartTick(), uint32_t(960));
        // Beat 2 is at tick 960, before the song's start, so the cut is moved up to 1440. The end,
        // bar 2 beat 1, is 4 * 960 = 3840 and stays.
        Choose(*tool, true, "1", 2);
        Choose(*tool, false, "2", 1);
        Ok(*tool);
        const auto& cuts = player_->GetSongLog()->GetCuts();
        QCOMPARE(cuts.size(), size_t(1));
        QCOMPARE(cuts.begin()->start(), uint32_t(1440));
        QCOMPARE(cuts.begin()->end(), uint32_t(3840));
        CheckOneUndoRestores(before);
    }

    // At the start beat the shift begins where the song may start.
    void aCaesuraAtTheStartBeatIsShiftedToTheStart()
    {
        OpenWritten();
        const std::string before = LogText();
        auto tool = MakeTool<CaesuraToolController>();
        tool->onCaesuraButtonClicked(TL::BarsBeats(960, "1", 2), 1440);
        // The beat is at 960 and the earliest start is 1440, so the shift can't be less than 480;
        // the upper end is 959, one tick before the next beat. OK then stores 960 + 480 = 1440.
        QCOMPARE(Window(*tool)->property(names::kInShiftMin).toInt(), 480);
        QCOMPARE(Window(*tool)->property(names::kInShift).toInt(), 480);
        QCOMPARE(Window(*tool)->property(names::kInShiftMax).toInt(), 959);
        Ok(*tool);
        const auto& caesuras = player_->GetSongLog()->GetCaesuras();
        QCOMPARE(caesuras.size(), size_t(1));
        QCOMPARE(caesuras.begin()->start(), uint32_t(1440));
        CheckOneUndoRestores(before);
    }

    // A minimum start below the start beat gives no shift, never an unsigned wrap.
    void aMinimumBelowTheStartBeatGivesNoShift()
    {
        OpenWritten();
        auto tool = MakeTool<OscToolController>();
        CL::Osc osc(960, CL::OscProperties("/go", "lx"), "osc.960");
        // The minimum is 0 and the beat is at 960. As unsigned numbers 0 - 960 would be
        // 4294966336, so the two have to be compared before subtracting.
        tool->onToolEdit(&osc, 0);
        QCOMPARE(Window(*tool)->property(names::kInShiftMin).toInt(), 0);
        QCOMPARE(Window(*tool)->property(names::kInShift).toInt(), 0);

        auto caesura = MakeTool<CaesuraToolController>();
        CL::Caesura stop(960, 0, "caesura.960");
        caesura->onCaesuraEdit(&stop);
        const int shiftMin = Window(*caesura)->property(names::kInShiftMin).toInt();
        // This call takes no minimum of its own, so the check is for a usable range rather than a
        // fixed number. A wrapped difference read as an int would be negative and fail the first
        // half.
        QVERIFY2(shiftMin >= 0 && shiftMin <= Window(*caesura)->property(names::kInShiftMax).toInt(),
                 qPrintable(QString::number(shiftMin)));
    }
};

QTEST_MAIN(EditToolsTest)
#include "EditToolsTest.moc"
