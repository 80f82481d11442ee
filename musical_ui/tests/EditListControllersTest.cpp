// The marker list and the event list: their views, and their controllers over the views
// on a demo show with one event of each kind in song "1".
#include "DemoShowCopy.h"
#include "QuickItems.h"

#include "harness/HeadlessInterface.h"
#include "musical_ui/ShowManager.h"
#include "qt_base/ConnectBySignature.h"
#include "controllers/editing/EditModel.h"
#include "controllers/lists/EventListController.h"
#include "controllers/lists/EventListModel.h"
#include "controllers/lists/EventListQml.h"
#include "controllers/lists/MarkerListController.h"
#include "controllers/lists/MarkerListModel.h"
#include "controllers/lists/MarkerListQml.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/Cut.h"
#include "vell_core/Marker.h"

#include <QColor>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using vell::qt::EventInfoItem;
using vell::qt::EventListController;
using vell::qt::MarkerInfoItem;
using vell::qt::MarkerListController;

namespace {

// The rows the two list topics publish, in order.
class TopicRecorder {
public:
    // Both callbacks capture this and are registered under this as their target, so a recorder
    // must stay at one address for its whole life; a copy would not receive rows itself. The
    // payload arrives as an untyped pointer and is read as an int32_t, copied into the vector
    // during the call.
    TopicRecorder()
    {
        auto& dispatcher = notify::callbackDispatcher;
        dispatcher.AddCallback(this, notify::names::EVT_MARKER_PANEL_SELECTED,
                               [this](void* data) { markerRows.push_back(*static_cast<int32_t*>(data)); });
        dispatcher.AddCallback(this, notify::names::EVT_CHANGE_LOG_PANEL_SELECTED,
                               [this](void* data) { eventRows.push_back(*static_cast<int32_t*>(data)); });
    }
    // The dispatcher is global and outlives the recorder, which is a local of one test. Without
    // this removal, a row published in a later test would be written into a destroyed vector.
    ~TopicRecorder() { notify::callbackDispatcher.RemoveCallbacksForTarget(this); }

    // Repeats are kept, since the tests count them: one click on a new row gives two equal
    // entries, while a selection from outside gives one.
    std::vector<int32_t> markerRows;
    std::vector<int32_t> eventRows;
};

// What a list view signals, as text, in order.
class ViewRecorder : public QObject {
    Q_OBJECT

public:
    // One list takes the texts of three different signals, so a test can compare their order among
    // each other and not just how often each came.
    QStringList texts;

public slots:
    // The tests connect these slots by signature text such as "current(int)", so a changed name or
    // parameter type here still compiles and shows up only at run time.
    void current(int row) { texts << QStringLiteral("current %1").arg(row); }
    void clicked() { texts << QStringLiteral("clicked"); }
    void edit() { texts << QStringLiteral("edit"); }
};

// The count is passed separately because an array handed over as a pointer no longer knows its
// length; callers take it from std::size on the same array.
QStringList Names(const char* const* names, size_t count)
{
    QStringList list;
    for (size_t i = 0; i < count; ++i)
        list << names[i];
    return list;
}

} // namespace

// The show copy, the settings folder and the QML engine last for the whole run, while the player,
// manager, edit model and window are built anew by init() and dropped by cleanup() around each
// test. A test that adds events of its own therefore makes its own show copy instead of changing
// show_.
class EditListControllersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoShowCopy> show_;
    QTemporaryDir settings_;
    // Declared before manager_, which is given its address, so the engine is destroyed after it.
    QQmlApplicationEngine engine_;
    std::shared_ptr<HeadlessInterface> player_;
    std::shared_ptr<vell::ShowManager> manager_;
    std::unique_ptr<vell::qt::EditModel> editModel_;
    std::unique_ptr<QQuickWindow> window_;

    // Loads a view from its URL and puts it at the window's top left, filling its 500 by 400. A
    // load failure is logged with the component's error text and gives null. Views made in one
    // test lie on top of each other, and the latest gets the mouse first, which limits the order
    // in which two views can be clicked.
    QQuickItem* MakeView(const char* url)
    {
        QQmlComponent component(&engine_, QUrl(QString::fromLatin1(url)));
        auto* view = qobject_cast<QQuickItem*>(component.create());
        if (!view) {
            qWarning() << component.errorString();
            return nullptr;
        }
        // The QObject parent settles ownership, so the view is deleted with the window in
        // cleanup(). The parent item set next is a separate link: it makes the view part of the
        // scene, without which it would be neither drawn nor clickable.
        view->setParent(window_.get());
        view->setParentItem(window_->contentItem());
        view->setSize(QSizeF(500, 400));
        return view;
    }
    // Finds a row by its object name and logs the name when it is absent, so a failed click can be
    // traced. Rows appear some time after the model is set, so callers first wait with QTRY_VERIFY
    // until the row exists.
    QQuickItem* Row(QQuickItem* view, const QString& name)
    {
        QQuickItem* row = FindItem(view, name);
        if (!row)
            qWarning() << "no row" << name;
        return row;
    }

private slots:
    // Runs once before the tests. The editing events go into the change log here, before any
    // player loads the song, so every player made by init() reads them.
    void initTestCase()
    {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        show_ = std::make_unique<DemoShowCopy>();
        show_->EditChangeLog(&DemoShowCopy::AddEditingEvents);
    }
    void init()
    {
        // The order follows the dependencies: the song is loaded before the manager is built over
        // the player, and the edit model is built over the manager.
        player_ = std::make_shared<HeadlessInterface>(show_->Folder().toStdString(), settings_.path().toStdString());
        player_->LoadSong("1");
        manager_ = std::make_shared<vell::ShowManager>(player_, &engine_);
        editModel_ = std::make_unique<vell::qt::EditModel>(manager_, true);
        window_ = std::make_unique<QQuickWindow>();
        window_->resize(500, 400);
        window_->show();
        // Mouse events are sent through this window at scene positions, so the tests wait until it
        // is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup()
    {
        // Taken down in the reverse of the order in init(): the window goes first with the views
        // it owns, then the edit model, the manager it uses, and last the player beneath them.
        window_.reset();
        editModel_.reset();
        manager_.reset();
        player_.reset();
    }

    // Checks the property and signal names kept as C++ text against what the loaded views really
    // declare. The compiler cannot link the two sides, so a rename in a view would otherwise
    // surface only as a connection or property write without effect.
    void everyNameExists()
    {
        namespace marker = vell::qt::marker_list_view;
        namespace event = vell::qt::event_list_view;
        struct View {
            const char* url;
            QStringList properties;
            QStringList signalNames;
        };
        const View views[] = {
            {marker::kUrl, Names(marker::kProperties, std::size(marker::kProperties)),
             Names(marker::kSignals, std::size(marker::kSignals))},
            {event::kUrl, Names(event::kProperties, std::size(event::kProperties)),
             Names(event::kSignals, std::size(event::kSignals))},
        };
        for (const View& view : views) {
            QQuickItem* item = MakeView(view.url);
            QVERIFY(item);
            const QMetaObject* meta = item->metaObject();
            for (const QString& name : view.properties)
                QVERIFY2(meta->indexOfProperty(qPrintable(name)) >= 0, qPrintable(name));
            // Signals are looked up by full signature with parameter types, and the meta object
            // stores them normalized: "currentItemChanged( int )" is found as
            // "currentItemChanged(int)".
            for (const QString& name : view.signalNames)
                QVERIFY2(meta->indexOfSignal(QMetaObject::normalizedSignature(qPrintable(name)).constData()) >= 0,
                         qPrintable(name));
        }
    }

    void theMarkerViewReportsClicksInItsOrder()
    {
        QQuickItem* view = MakeView(vell::qt::marker_list_view::kUrl);
        QVERIFY(view);
        QCOMPARE(FindItem(view, "nameHeader")->property("text").toString(), QString("Marker Name"));
        QCOMPARE(FindItem(view, "locationHeader")->property("text").toString(), QString("Location"));
        vell::qt::MarkerListModel model;
        model.Reset({{"A", "1|1", 0}, {"B", "2|1", 10}, {"C", "3|1", 20}});
        view->setProperty("model", QVariant::fromValue(&model));
        // Row 0 is made current before the recorder is connected, so this change leaves no text
        // and the first click falls on a row that is already current.
        view->setProperty("currentIndex", 0);
        ViewRecorder recorder;
        vell::qt::ConnectBySignature(view, "currentItemChanged(int)", &recorder, "current(int)");
        vell::qt::ConnectBySignature(view, "itemClicked()", &recorder, "clicked()");
        vell::qt::ConnectBySignature(view, "editSelectedItem()", &recorder, "edit()");
        QTRY_VERIFY(FindItem(view, "markerRow2"));

        // On the row that is already current the index does not change, so the only report of the
        // row is the one that follows the click.
        Click(Row(view, "markerRow0"));
        QCOMPARE(recorder.texts, QStringList({"clicked", "current 0"}));
        recorder.texts.clear();
        // Going from row 0 to row 1 changes the index, which reports row 1 before the click; the
        // click then reports it again. Listeners must therefore cope with the same row twice.
        Click(Row(view, "markerRow1"));
        QCOMPARE(recorder.texts, QStringList({"current 1", "clicked", "current 1"}));
        recorder.texts.clear();
        QQuickItem* row = Row(view, "markerRow1");
        // The row's centre is mapped to scene coordinates, which are what the window expects. Only
        // the presence of "edit" is checked, because the double click may record click and row
        // texts as well.
        QTest::mouseDClick(window_.get(), Qt::LeftButton, {}, row->mapToScene(row->boundingRect().center()).toPoint());
        QVERIFY(recorder.texts.contains("edit"));
    }

    void theEventViewShowsItsHeadersIconsAndRefusesOscEditsWhileOscIsOff()
    {
        QQuickItem* view = MakeView(vell::qt::event_list_view::kUrl);
        QVERIFY(view);
        const QStringList headers{"", "In", "Out", "Type", "Value"};
        for (int column = 0; column < headers.size(); ++column)
            QCOMPARE(FindItem(view, QStringLiteral("eventHeader%1").arg(column))->property("text").toString(),
                     headers[column]);
        // Several types share a picture, such as Skip with Fermata and TempoScale with Tempo.
        // Marker stands for a type without an icon and must give an empty text, not the bare
        // "qrc:/images/" prefix.
        const QList<QPair<QString, QString>> icons{
            {"Caesura", "caesura.svg"},           {"Click", "click_event.svg"},
            {"Cut", "cut.svg"},                   {"Fermata", "fermata_event.svg"},
            {"Skip", "fermata_event.svg"},        {"Repeat", "repeat_event.svg"},
            {"Tempo", "tempo_event.svg"},         {"TempoScale", "tempo_event.svg"},
            {"Vamp", "vamp_event.svg"},           {"Transpose", "transpose_event.svg"},
            {"Sfx", "sfx.svg"},                   {"Ambient Sfx", "ambient_audio_event.svg"},
            {"OSC", "lan.svg"},                   {"Marker", ""},
        };
        for (const auto& [type, icon] : icons) {
            QVariant url;
            // A function written in QML takes and returns QVariant as seen from C++, so both the
            // argument and the result must be declared as such or the call is not matched.
            QVERIFY(QMetaObject::invokeMethod(view, "getSourceImage", Q_RETURN_ARG(QVariant, url),
                                              Q_ARG(QVariant, type)));
            QCOMPARE(url.toString(), icon.isEmpty() ? QString() : "qrc:/images/" + icon);
        }

        vell::qt::EventListModel model(editModel_.get());
        // Row 0 is the OSC event, code 'S', and row 1 a cut, code 'B'. One of each lets the same
        // two double clicks show the effect of enableOsc: two edits while it is true, one while it
        // is false.
        model.Reset({EventInfoItem{9600, 0, 'S', "/cue/3/go", false}, EventInfoItem{11520, 13440, 'B', "", true}});
        view->setProperty("model", QVariant::fromValue(&model));
        ViewRecorder recorder;
        vell::qt::ConnectBySignature(view, "editSelectedItem()", &recorder, "edit()");
        QTRY_VERIFY(FindItem(view, "eventRow1"));
        for (const bool osc : {true, false}) {
            view->setProperty("enableOsc", osc);
            // Cleared on each pass, so the second one does not count the edits of the first.
            recorder.texts.clear();
            for (const char* name : {"eventRow0", "eventRow1"}) {
                QQuickItem* row = Row(view, name);
                QTest::mouseDClick(window_.get(), Qt::LeftButton, {},
                                   row->mapToScene(row->boundingRect().center()).toPoint());
            }
            QCOMPARE(recorder.texts, osc ? QStringList({"edit", "edit"}) : QStringList({"edit"}));
        }
    }

    void aClickReportsTheRowAndARefreshReportsNothing()
    {
        QQuickItem* view = MakeView(vell::qt::marker_list_view::kUrl);
        QVERIFY(view);
        MarkerListController markers(view, editModel_.get());
        QVERIFY(markers.GetModel()->rowCount() >= 2);
        QCOMPARE(view->property("currentIndex").toInt(), -1);
        QSignalSpy chosen(&markers, &MarkerListController::CurrentItemChangedSignal);
        TopicRecorder topics;
        QTRY_VERIFY(FindItem(view, "markerRow1"));

        Click(Row(view, "markerRow1"));
        // The index was -1, so this click is a change: row 1 is reported once for the new index
        // and once for the click. The second click below finds row 1 current and adds a single
        // report, making three.
        QCOMPARE(topics.markerRows, std::vector<int32_t>({1, 1}));
        QCOMPARE(chosen.size(), 2);
        const auto item = chosen.last().at(0).value<MarkerInfoItem>();
        QCOMPARE(item.name, markers.GetModel()->ItemAt(1).name);
        QCOMPARE(item.tick, markers.GetModel()->ItemAt(1).tick);
        QCOMPARE(item.location, manager_->GetBarString(item.tick));
        Click(Row(view, "markerRow1"));
        QCOMPARE(topics.markerRows, std::vector<int32_t>({1, 1, 1}));
        QCOMPARE(chosen.size(), 3);

        // A refresh drops the selection to -1 without the signal or the topic, so a listener keeps
        // the last row it was told until another report comes.
        markers.Refresh();
        QCOMPARE(view->property("currentIndex").toInt(), -1);
        QCOMPARE(chosen.size(), 3);
        QCOMPARE(topics.markerRows.size(), size_t(3));

        // Made after the marker clicks on purpose: this view covers the marker view, so from here
        // on clicks land in the event list.
        QQuickItem* events = MakeView(vell::qt::event_list_view::kUrl);
        EventListController eventList(events, editModel_.get());
        QSignalSpy eventChosen(&eventList, &EventListController::CurrentItemChangedSignal);
        QTRY_VERIFY(FindItem(events, "eventRow1"));
        Click(Row(events, "eventRow1"));
        QCOMPARE(topics.eventRows, std::vector<int32_t>({1, 1}));
        QCOMPARE(eventChosen.size(), 2);
        QCOMPARE(eventChosen.last().at(0).value<EventInfoItem>(), eventList.GetModel()->ItemAt(1));
        eventList.Refresh();
        QCOMPARE(events->property("currentIndex").toInt(), -1);
        QCOMPARE(eventChosen.size(), 2);
        QCOMPARE(topics.eventRows.size(), size_t(2));
    }

    // A tick past the song's end, for which the player would name the song's last beat,
    // shows as past the end in both lists; the end itself keeps its bar and beat. Song "1"
    // has 20 bars of 4/4 and ends at tick 38400, after the beat 0020:04.
    void aTickPastTheSongsEndShowsAsSuch()
    {
        // A separate copy keeps these far events out of the show that the other tests share.
        DemoShowCopy show;
        show.EditChangeLog([](QJsonObject& log) {
            // Far beyond the end at 38400, yet still within a 32-bit int. With 38400 ticks over 20
            // bars, a bar is 1920 ticks: 36480 is 19 bars in, so 0020:01, and 34560 is 18 bars in,
            // so 0019:01.
            const int kFar = 1000000000;
            DemoShowCopy::AddEvents(
                log, QStringLiteral("1"),
                QJsonArray{
                    QJsonObject{{"code", "E"}, {"start", 38400}, {"text", "At The End"}, {"id", "end.marker"}},
                    QJsonObject{{"code", "E"}, {"start", kFar}, {"text", "Far Away"}, {"id", "far.marker"}},
                    QJsonObject{{"code", "B"}, {"start", 36480}, {"end", 38400}, {"id", "end.cut"}},
                    QJsonObject{{"code", "C"}, {"start", 34560}, {"end", kFar}, {"halfSteps", 2}, {"id", "far.key"}},
                    QJsonObject{{"code", "N"}, {"start", kFar}, {"versionTarget", 1}, {"id", "far.caesura"}},
                });
        });
        auto player = std::make_shared<HeadlessInterface>(show.Folder().toStdString(), settings_.path().toStdString());
        player->LoadSong("1");
        auto manager = std::make_shared<vell::ShowManager>(player, &engine_);
        vell::qt::EditModel editModel(manager, true);

        // Without a view the controller still fills its model, so the texts can be read through
        // the model's roles with no window involved.
        MarkerListController markers(nullptr, &editModel);
        QMap<QString, QString> markerLocations;
        const vell::qt::MarkerListModel& markerRows = *markers.GetModel();
        for (int row = 0; row < markerRows.rowCount(); ++row)
            markerLocations.insert(QString::fromStdString(markerRows.ItemAt(row).name),
                                   markerRows.data(markerRows.index(row), vell::qt::MarkerListModel::LocationRole)
                                       .toString());
        // A missing key gives an empty text from value(), so a marker that did not reach the list
        // fails here too.
        QCOMPARE(markerLocations.value("At The End"), QString("0020:04"));
        QCOMPARE(markerLocations.value("Far Away"), QString("past end"));

        EventListController events(nullptr, &editModel);
        QMap<QString, QString> eventRows;
        const vell::qt::EventListModel& eventModel = *events.GetModel();
        for (int row = 0; row < eventModel.rowCount(); ++row) {
            const QModelIndex index = eventModel.index(row);
            // The key joins type and start, as in "Cut 0020:01", and the value is the end. Two
            // events with the same type and start would share a key, and the later row would
            // replace the earlier.
            eventRows.insert(eventModel.data(index, vell::qt::EventListModel::TypeRole).toString() + " " +
                                 eventModel.data(index, vell::qt::EventListModel::InRole).toString(),
                             eventModel.data(index, vell::qt::EventListModel::OutRole).toString());
        }
        QCOMPARE(eventRows.value("Cut 0020:01"), QString("0020:04"));
        QCOMPARE(eventRows.value("Transpose 0019:01"), QString("past end"));
        // A caesura has a start but no end, so its start reads "past end" while the end column
        // shows a dash.
        QCOMPARE(eventRows.value("Caesura past end"), QString("-"));
    }

    void aSelectionFromOutsidePublishesTheRowWithoutTheSignal()
    {
        QQuickItem* markerView = MakeView(vell::qt::marker_list_view::kUrl);
        QQuickItem* eventView = MakeView(vell::qt::event_list_view::kUrl);
        MarkerListController markers(markerView, editModel_.get());
        EventListController events(eventView, editModel_.get());
        QSignalSpy markerSignal(&markers, &MarkerListController::CurrentItemChangedSignal);
        QSignalSpy eventSignal(&events, &EventListController::CurrentItemChangedSignal);
        TopicRecorder topics;

        // The item looked up has a blank location, so the row is expected to be found by name and
        // tick alone.
        const int markerRow = markers.GetModel()->IndexOf({"Fixture Marker", "", 9600});
        QVERIFY(markerRow >= 0);
        markers.SelectMarker(CL::Marker(9600, "Fixture Marker"));
        QCOMPARE(markerView->property("currentIndex").toInt(), markerRow);
        QCOMPARE(topics.markerRows, std::vector<int32_t>({markerRow}));
        // One tick off is no match. The earlier selection is cleared instead of being left on a
        // marker that was not asked for.
        markers.SelectMarker(CL::Marker(9601, "Fixture Marker"));
        QCOMPARE(markerView->property("currentIndex").toInt(), -1);

        const int cutRow = events.GetModel()->IndexOf(vell::qt::MakeEventInfoItem(CL::Cut(11520, 13440)));
        QVERIFY(cutRow >= 0);
        // The cut used for the lookup above has no id and this one does, yet both must lead to the
        // same row; an end differing by one tick, as tried below, must not.
        events.SelectEvent(CL::Cut(11520, 13440, "fixture.cut"));
        QCOMPARE(eventView->property("currentIndex").toInt(), cutRow);
        QCOMPARE(topics.eventRows, std::vector<int32_t>({cutRow}));
        events.SelectEvent(CL::Cut(11520, 13441, "fixture.cut"));
        QCOMPARE(eventView->property("currentIndex").toInt(), -1);
        // Checked after all four selections, found and not found, so neither kind may raise the
        // signal that a user's click raises.
        QCOMPARE(markerSignal.size(), 0);
        QCOMPARE(eventSignal.size(), 0);
    }

    void thePassedRowIsWrittenOnceAndShadedWhileNotCurrent()
    {
        QQuickItem* view = MakeView(vell::qt::marker_list_view::kUrl);
        MarkerListController markers(view, editModel_.get());
        // Replaces the rows taken from the show, so the row numbers below do not depend on the
        // demo data.
        markers.GetModel()->Reset({{"A", "1|1", 0}, {"B", "2|1", 10}, {"C", "3|1", 20}});
        // The signal is declared in QML and has no C++ member to point to, so the spy takes its
        // signature as text.
        QSignalSpy written(view, SIGNAL(passedIndexChanged()));
        markers.SetPassedIndex(2);
        markers.SetPassedIndex(2);
        // A QML property signals only when its value changes, so this count alone would not reveal
        // a second write of 2. The step with 0 below does: a repeated write would turn it back
        // into 2.
        QCOMPARE(written.size(), 1);
        QCOMPARE(view->property("passedIndex").toInt(), 2);
        QCOMPARE(markers.property("passedIndex").toInt(), 2);
        // An equal row is not written again: what the view holds stays.
        view->setProperty("passedIndex", 0);
        markers.SetPassedIndex(2);
        QCOMPARE(view->property("passedIndex").toInt(), 0);
        // Put back by hand, because the controller already holds 2 and would not write it; the
        // shading checks need view and controller to agree.
        view->setProperty("passedIndex", 2);

        QTRY_VERIFY(FindItem(view, "markerRow2"));
        // Searched inside one row, since the rows each have an item of this name.
        QQuickItem* shade = FindItem(Row(view, "markerRow2"), "passedShade");
        QCOMPARE(shade->property("color").value<QColor>().name(), QString("#2a2a2a"));
        QCOMPARE(FindItem(Row(view, "markerRow1"), "passedShade")->property("color").value<QColor>().alpha(), 0);
        // Row 2 is now both passed and current, and current wins: its shade becomes transparent.
        markers.SetCurrentIndex(2);
        QCOMPARE(shade->property("color").value<QColor>().alpha(), 0);
    }

    // The view is made when its tab first shows: it gets the rows, the selected and the
    // passed row set before it existed, its row made current without a report, and its
    // clicks reach the controller.
    void aViewMadeLaterShowsWhatWasSetBefore()
    {
        MarkerListController markers(nullptr, editModel_.get());
        markers.GetModel()->Reset({{"A", "1|1", 0}, {"B", "2|1", 10}, {"C", "3|1", 20}});
        QSignalSpy chosen(&markers, &MarkerListController::CurrentItemChangedSignal);
        TopicRecorder topics;
        // With no view yet, the controller has to keep both rows itself for AttachView() to hand
        // over.
        markers.SetPassedIndex(2);
        markers.SetCurrentIndex(1);

        QQuickItem* view = MakeView(vell::qt::marker_list_view::kUrl);
        markers.AttachView(view);
        QCOMPARE(view->property("model").value<QObject*>(), markers.GetModel());
        QCOMPARE(view->property("currentIndex").toInt(), 1);
        QCOMPARE(view->property("passedIndex").toInt(), 2);
        // The spy and the recorder were in place before the rows were set, so the zero counts
        // cover SetCurrentIndex() as well as the attaching.
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(topics.markerRows.size(), size_t(0));

        // Nothing selected before: no row becomes current on its own.
        MarkerListController unselected(nullptr, editModel_.get());
        unselected.GetModel()->Reset({{"A", "1|1", 0}, {"B", "2|1", 10}});
        QQuickItem* second = MakeView(vell::qt::marker_list_view::kUrl);
        unselected.AttachView(second);
        QCOMPARE(second->property("currentIndex").toInt(), -1);
        // This view lies over the first one at the same place and size, so it has to go before the
        // click meant for the view below.
        delete second;

        QTRY_VERIFY(FindItem(view, "markerRow2"));
        Click(Row(view, "markerRow2"));
        // The number of reports is left open here; what matters is that the last one names row 2,
        // which is "C".
        QVERIFY(chosen.size() >= 1);
        QCOMPARE(chosen.last().at(0).value<MarkerInfoItem>().name, std::string("C"));
        QCOMPARE(topics.markerRows.back(), 2);
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc include
// after it is needed because classes with Q_OBJECT are defined in this source file and not in a
// header.
QTEST_MAIN(EditListControllersTest)
#include "EditListControllersTest.moc"
