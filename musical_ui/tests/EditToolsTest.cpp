// The ten edit tools: their windows, the base that fills the bar and beat choosers, and
// the events they create and change through the edit controller, with this product's
// player interface on a copy of the demo show.
#include "DemoShowCopy.h"
#include "RecorderDestination.h"
#include "WrittenShow.h"

#include "musical_ui/ShowManager.h"
#include "musical_ui/controllers/BarListModel.h"
#include "musical_ui/controllers/CaesuraToolController.h"
#include "musical_ui/controllers/ClickToolController.h"
#include "musical_ui/controllers/CutToolController.h"
#include "musical_ui/controllers/EditController.h"
#include "musical_ui/controllers/EditModel.h"
#include "musical_ui/controllers/EditToolQml.h"
#include "musical_ui/controllers/MarkerToolController.h"
#include "musical_ui/controllers/OscToolController.h"
#include "musical_ui/controllers/RepeatToolController.h"
#include "musical_ui/controllers/SkipToolController.h"
#include "musical_ui/controllers/TempoToolController.h"
#include "musical_ui/controllers/TimelineController.h"
#include "musical_ui/controllers/TransposeToolController.h"
#include "musical_ui/controllers/VampToolController.h"
#include "vell_tessaly/Tessaly2Interface.h"
#include "vell_ui/BarAndBeatPanelQml.h"

#include "vell_core/Caesura.h"
#include "vell_core/CopyVellEvent.h"
#include "vell_core/Cut.h"
#include "vell_core/Editor.h"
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
    return static_cast<uint32_t>((bar - 1) * 1920 + (beat - 1) * 480);
}

// Opens the base's protected choosers to the test.
class ProbeTool : public CutToolController {
public:
    using CutToolController::CutToolController;
    using EditToolController::SetBeatInputs;
};

} // namespace

class EditToolsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoShowCopy> show_;
    std::unique_ptr<WrittenShow> written_;
    QTemporaryDir settings_;
    QQmlApplicationEngine engine_;
    std::shared_ptr<Interface> player_;
    std::shared_ptr<vell::ShowManager> manager_;
    std::shared_ptr<EditModel> model_;
    std::unique_ptr<QQuickItem> panel_;
    std::unique_ptr<QQuickItem> timelinePanel_;
    std::unique_ptr<TimelineController> timeline_;
    std::unique_ptr<EditController> controller_;
    std::unique_ptr<QSignalSpy> errors_;

    // The product's player over the folder, song loaded, with the edit controller over
    // the real edit panel as the main window makes it.
    void Open(const QString& folder, const std::string& song)
    {
        player_ = std::make_shared<vell::Tessaly2Interface>(folder.toStdString(), settings_.path().toStdString(),
                                                            nullptr);
        player_->LoadSong(song);
        manager_ = std::make_shared<vell::ShowManager>(player_, &engine_);
        model_ = std::make_shared<EditModel>(manager_, true);
        timeline_ = std::make_unique<TimelineController>(
            timelinePanel_->property("timelineControl").value<QObject*>(), &engine_, player_, manager_, model_, false,
            true);
        controller_ =
            std::make_unique<EditController>(&engine_, manager_, model_, player_, panel_.get(), *timeline_, true);
        errors_ = std::make_unique<QSignalSpy>(controller_.get(), &QmlController::error);
        controller_->OnSongLoaded(song);
    }
    void OpenDemo()
    {
        show_ = std::make_unique<DemoShowCopy>();
        show_->EditChangeLog(&DemoShowCopy::AddEditingEvents);
        Open(show_->Folder(), "1");
    }
    // A song starting at 1440, between its second and third beat (960 ticks a quarter).
    void OpenWritten()
    {
        written_ = std::make_unique<WrittenShow>(std::vector<WrittenShow::Song>{{"1", 1440, 7680, 7680, {}}});
        Open(written_->Folder(), "1");
    }

    template <typename Tool>
    std::unique_ptr<Tool> MakeTool()
    {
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
        return tool.GetQmlObject()->findChild<QObject*>(name);
    }
    // Picks the bar and beat in a pair of choosers as the operator does.
    static void Choose(EditToolController& tool, bool in, const QString& bar, int beat)
    {
        const BarListModel& bars = *tool.GetBarList();
        int row = -1;
        for (int r = 0; r < bars.rowCount() && row < 0; ++r)
            if (bars.data(bars.index(r), BarListModel::BarRole).toString() == bar)
                row = r;
        QVERIFY2(row >= 0, qPrintable(bar));
        Child(tool, in ? panel::kInBarInput : panel::kOutBarInput)->setProperty(panel::kCurrentIndex, row);
        if (in)
            tool.onInBeatInputUpdateRequest(row);
        else
            tool.onOutBeatInputUpdateRequest(row);
        const auto beats = bars.getBeats(row).value<QList<uint>>();
        Child(tool, in ? panel::kInBeatInput : panel::kOutBeatInput)
            ->setProperty(panel::kCurrentIndex, static_cast<int>(beats.indexOf(static_cast<uint>(beat))));
    }
    static void Ok(const EditToolController& tool) { QMetaObject::invokeMethod(Window(tool), "confirm"); }
    static void TypeCount(const EditToolController& tool, const QString& text)
    {
        Window(tool)->setProperty(names::kValue, text);
    }

    // Every event of the current song's log, one line each.
    std::string LogText()
    {
        const CL::SongLog& log = *player_->GetSongLog();
        std::ostringstream out;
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
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    void init()
    {
        QQmlComponent component(&engine_,
                                QUrl(QStringLiteral("qrc:/qt/qml/com/marrowlane/musical_ui/qml/EditPanel.qml")));
        panel_.reset(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(panel_, qPrintable(component.errorString()));
        QQmlComponent timeline(&engine_,
                               QUrl(QStringLiteral("qrc:/qt/qml/com/marrowlane/musical_ui/qml/TimeLineEditPanel.qml")));
        timelinePanel_.reset(qobject_cast<QQuickItem*>(timeline.create()));
        QVERIFY2(timelinePanel_, qPrintable(timeline.errorString()));
    }
    void cleanup()
    {
        controller_.reset();
        timeline_.reset();
        model_.reset();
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
        QTest::addColumn<double>("factor");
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
        QQmlComponent component(&engine_, QUrl(url));
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        const QMetaObject* meta = window->metaObject();
        for (const char* name : names::kCommonProperties)
            QVERIFY2(meta->indexOfProperty(name) >= 0, name);
        for (const QString& name : properties)
            QVERIFY2(meta->indexOfProperty(qPrintable(name)) >= 0, qPrintable(name));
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
        window->setProperty(names::kIsEdit, true);
        QCOMPARE(quickWindow->title(), editTitle);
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
        QSignalSpy create(window.get(), SIGNAL(createRepeatRequest(QString, int, QString, int, int)));
        QSignalSpy change(window.get(), SIGNAL(changeRepeatRequest(QString, int, QString, int, int)));
        QSignalSpy closing(window.get(), SIGNAL(repeatToolClosing()));
        if (closeInstead)
            quickWindow->close();
        else
            QMetaObject::invokeMethod(window.get(), "confirm");
        QCOMPARE(create.count(), !closeInstead && !isEdit ? 1 : 0);
        QCOMPARE(change.count(), !closeInstead && isEdit ? 1 : 0);
        QCOMPARE(closing.count(), 1);
        QVERIFY(!quickWindow->isVisible());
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
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* chooser = qobject_cast<QQuickItem*>(Child(*tool, panel::kInBarInput));
        chooser->forceActiveFocus();
        QTRY_VERIFY(chooser->hasActiveFocus());
        const size_t before = player_->GetSongLog()->GetFermatas().size();
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(player_->GetSongLog()->GetFermatas().size(), before + 1);
    }

    void theWindowFollowsThePanelsInBar()
    {
        OpenDemo();
        auto tool = MakeTool<CutToolController>();
        tool->onCutButtonClicked();
        QSignalSpy changed(Window(*tool), SIGNAL(inBarChanged()));
        Choose(*tool, true, "5", 1);
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_MAIN(EditToolsTest)
#include "EditToolsTest.moc"
