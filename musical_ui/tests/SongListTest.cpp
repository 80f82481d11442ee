// The song list's model, and its controller over the song list view and a player that
// records the songs it loads.
#include "DemoShowCopy.h"
#include "QuickItems.h"
#include "RecordingPlayer.h"
#include "StreamCapture.h"

#include "controllers/lists/SongListController.h"
#include "controllers/lists/SongListModel.h"
#include "controllers/lists/SongListQml.h"

#include <QAbstractItemModelTester>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>
#include <sstream>

using vell::qt::SongListController;
using vell::qt::SongListItem;
using vell::qt::SongListModel;

namespace {

// A row outside the model gives an invalid index, which the model must answer with an invalid
// value.
QVariant Data(const SongListModel& model, int row, int role)
{
    return model.data(model.index(row), role);
}

// Qt's message handler is a plain function pointer that cannot capture, so the messages are
// collected in a global list.
QStringList g_messages;

void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}

} // namespace

// The show copy, settings folder and engine serve all tests, while init() makes a new player and a
// new view for each. The controllers are local to the tests and take raw pointers to both, so they
// are gone before cleanup() frees them.
class SongListTest : public QObject {
    Q_OBJECT

    DemoShowCopy show_;
    QTemporaryDir settings_;
    QQmlApplicationEngine engine_;
    std::unique_ptr<RecordingPlayerInterface> player_;
    std::unique_ptr<QQuickItem> view_;

private slots:
    void init()
    {
        player_ = std::make_unique<RecordingPlayerInterface>(show_.Folder().toStdString(),
                                                             settings_.path().toStdString());
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine_,
                                QUrl(QStringLiteral("qrc:/qt/qml/com/marrowlane/musical_ui/qml/SongListView.qml")));
        view_.reset(qobject_cast<QQuickItem*>(component.create()));
        // The view is null if the component fails to load or its root is not a QQuickItem; the
        // error string explains the first case.
        QVERIFY2(view_, qPrintable(component.errorString()));
    }
    void cleanup()
    {
        view_.reset();
        player_.reset();
    }

    void theModelHasThreeRolesAndStatusTexts()
    {
        // Status 0 reads "plays", 1 "continue" and 2 "x". The fourth song has 3, outside that
        // range, and must give an invalid value instead of a text.
        const SongListModel model({{"1", "One", 0}, {"2", "Two", 1}, {"3", "Three", 2}, {"4", "Four", 3}});
        QAbstractItemModelTester tester(const_cast<SongListModel*>(&model),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Qt::UserRole is 256, so the three roles start right after it. The numbers are written
        // out so that a reordering of the roles is noticed.
        const QHash<int, QByteArray> roles{{257, "song_number"}, {258, "status"}, {259, "song_name"}};
        QCOMPARE(model.roleNames(), roles);
        QCOMPARE(Data(model, 0, 258).toString(), QString("plays"));
        QCOMPARE(Data(model, 1, 258).toString(), QString("continue"));
        QCOMPARE(Data(model, 2, 258).toString(), QString("x"));
        QVERIFY(!Data(model, 3, 258).isValid());
        QCOMPARE(Data(model, 1, 257).toString(), QString("2"));
        QCOMPARE(Data(model, 1, 259).toString(), QString("Two"));
        QVERIFY(!Data(model, 1, Qt::DisplayRole).isValid());
        // The model has rows 0 to 3, so index(4) is already invalid.
        QVERIFY(!model.data(model.index(4), 257).isValid());
        QVERIFY(!model.data(QModelIndex(), 257).isValid());
        // An unknown song gives the number of rows, one past the last, and not -1.
        QCOMPARE(model.IndexOfSong("9"), 4);
    }

    void cyclingAStateSignalsItsRowOnly()
    {
        SongListModel model({{"1", "One", 0}, {"2", "Two", 0}});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&model, &SongListModel::dataChanged);
        // The state starts at 0 and wraps around after 2.
        for (const uint8_t expected : {1, 2, 0}) {
            QCOMPARE(model.CycleAttacca("2"), expected);
            QCOMPARE(changed.size(), 1);
            // The first and last changed index are both row 1, so a view need not redraw the other
            // songs.
            QCOMPARE(changed[0][0].toModelIndex().row(), 1);
            QCOMPARE(changed[0][1].toModelIndex().row(), 1);
            changed.clear();
        }

        Capture errors(std::cerr);
        // For an unknown song the result is 0, the same as for a state that has wrapped around;
        // the message on std::cerr and the missing signal tell them apart.
        QCOMPARE(model.CycleAttacca("7"), uint8_t(0));
        QCOMPARE(errors.Text(), std::string("Invalid index for attacca state change."));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(Data(model, 0, 258).toString(), QString("plays"));
    }

    void refreshingSignalsOnlyChangedRows()
    {
        SongListModel model({{"1", "One", 0}, {"2", "Two", 1}, {"10", "Ten", 2}});
        QSignalSpy changed(&model, &SongListModel::dataChanged);
        // States are matched to rows by position. These equal the present ones, so nothing is
        // signalled.
        model.SetAttaccaStates({0, 1, 2});
        QCOMPARE(changed.size(), 0);
        model.SetAttaccaStates({0, 2, 2});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 1);
        // A shorter list leaves the rows it does not reach.
        model.SetAttaccaStates({1});
        QCOMPARE(changed.size(), 2);
        QCOMPARE(Data(model, 2, 258).toString(), QString("x"));
    }

    void theControllerListsTheShowAndLoadsClickedSongs()
    {
        SongListController controller(view_.get(), player_.get());
        SongListModel* model = controller.GetModel();
        QCOMPARE(view_->property(vell::qt::song_list_view::kModel).value<QObject*>(), model);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(Data(*model, 0, 257).toString(), QString("1"));
        QCOMPARE(Data(*model, 1, 257).toString(), QString("2"));
        QCOMPARE(Data(*model, 2, 257).toString(), QString("10"));

        {
            Capture out(std::cout);
            // The click is printed, but no song is loaded for row 0.
            controller.ItemClicked_(0);
            QCOMPARE(out.Text(), std::string("Index Changed: 0\n"));
        }
        QVERIFY(player_->Recorder().Calls().empty());
        // Row 1 holds song number 2: the player gets the song's number and not its row.
        controller.ItemClicked_(1);
        QCOMPARE(player_->Recorder().Calls(), std::vector<std::string>{"LoadSong(2)"});
        // The show has three rows, so row 7 must be ignored; the number of calls stays at one.
        controller.ItemClicked_(7);
        QCOMPARE(player_->Recorder().Calls().size(), size_t(1));

        QSignalSpy errors(&controller, &SongListController::error);
        // Makes the recorder throw from LoadSong. The controller must turn the exception into its
        // error signal, with the exception's text first and a title second.
        player_->Recorder().throwOn = "LoadSong";
        controller.ItemClicked_(2);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0][0].value<std::string>(), std::string("boom"));
        QCOMPARE(errors[0][1].value<std::string>(), std::string("Song Load Failed"));
    }

    // A song chosen in the list loads it and leaves no line on the console.
    void aRowClickLoadsItsSongQuietly()
    {
        SongListController controller(view_.get(), player_.get());
        QQuickWindow window;
        window.resize(400, 300);
        view_->setParentItem(window.contentItem());
        view_->setSize(QSizeF(400, 300));
        // Guards run in reverse order of declaration, so the view leaves the scene before the
        // window is destroyed. It belongs to view_ and has to survive the window.
        const auto detach = qScopeGuard([this] { view_->setParentItem(nullptr); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQuickItem* name = nullptr;
        // The list creates its rows some time after the window is shown, hence the retry. Rows
        // count from 0, so songRow1 is the one of song 2.
        QTRY_VERIFY((name = FindItem(FindItem(view_.get(), QStringLiteral("songRow1")), QStringLiteral("songName"))));

        g_messages.clear();
        {
            // Installed for the click alone, so messages from building the window do not count;
            // the guard puts the old handler back even if a check returns early.
            const QtMessageHandler previous = qInstallMessageHandler(KeepMessage);
            const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
            Capture out(std::cout);
            Click(name);
            QCOMPARE(out.Text(), std::string("Index Changed: 1\n"));
        }
        QCOMPARE(g_messages, QStringList());
        QCOMPARE(player_->Recorder().Calls(), std::vector<std::string>{"LoadSong(2)"});
    }

    void theControllerFollowsTheLoadedSong()
    {
        SongListController controller(view_.get(), player_.get());
        {
            Capture out(std::cout);
            // Selecting by number moves the view to row 1. The second call finds it there already
            // and only says so.
            controller.SelectSong("2");
            QCOMPARE(out.Text(), std::string("Setting to New Index!\n"));
        }
        QCOMPARE(view_->property("currentIndex").toInt(), 1);
        {
            Capture out(std::cout);
            controller.SelectSong("2");
            QCOMPARE(out.Text(), std::string("Already at loaded song index\n"));
        }
        // An unknown song sets the index to the row count, 3, which is past the last row and so
        // highlights no song.
        controller.SelectSong("99");
        QCOMPARE(view_->property("currentIndex").toInt(), 3);
    }

    void theControllerCyclesAndRefreshesStates()
    {
        SongListController controller(view_.get(), player_.get());
        QSignalSpy states(&controller, &SongListController::AttaccaStateChanged);
        // Emitted on the view, as a click in QML would do, to prove that the controller is
        // connected to it. The controller passes the song number on in its own signal.
        QVERIFY(QMetaObject::invokeMethod(view_.get(), "attaccaStateChanged", Q_ARG(QString, QStringLiteral("1"))));
        QCOMPARE(states.size(), 1);
        QCOMPARE(states[0][0].value<std::string>(), std::string("1"));
        // A song that is not in the list causes no signal.
        controller.AttaccaStateChanged_(QStringLiteral("unknown"));
        QCOMPARE(states.size(), 1);

        QSignalSpy changed(controller.GetModel(), &SongListModel::dataChanged);
        // The cycle above changed the list and not the player, so refreshing sets row 0 back to
        // the player's state. A second refresh then finds nothing to change.
        controller.RefreshAttacca();
        QCOMPARE(changed.size(), 1); // the list's "1" differs from the player's now
        changed.clear();
        controller.RefreshAttacca();
        QCOMPARE(changed.size(), 0);
        // Adding 1 modulo 3 gives a valid state that differs from the present one, whatever the
        // demo show holds; song 10 is row 2.
        player_->SetAttacca("10", static_cast<uint8_t>((player_->GetAttacca("10") + 1) % 3));
        controller.RefreshAttacca();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 2);
    }
};

QTEST_MAIN(SongListTest)
#include "SongListTest.moc"
