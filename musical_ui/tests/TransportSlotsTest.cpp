// The transport and navigation slots of the main window controller against a player that
// records the calls reaching it, and the OSC events held until the next start.
#include "MainControllerHarness.h"
#include "RecordingPlayer.h"

#include "controllers/main/MusicalMainQml.h"
#include "controllers/osc/OscCommandQueue.h"
#include "controllers/main/ResponsiveMenuController.h"

#include "player_core/PlayerState.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <limits>
#include <thread>

using vell::qt::MusicalMainController;

namespace {

// One call of the queue's sender. The address field holds the event's id, which is the only thing
// that differs between the events these cases build; the delay is kept in milliseconds as it was
// queued.
struct Sent {
    std::string address;
    uint32_t delayMs;
};

CL::Osc OscEvent(const std::string& id)
{
    return CL::Osc(0, CL::OscProperties{}, id);
}

constexpr auto DialogsTitled = &MainControllerHarness::DialogsTitled;

} // namespace

class TransportSlotsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainControllerHarness> harness_;
    // Not owned: it points into the interface that the factory in initTestCase() handed to the
    // harness. It may be used between Open() and Close() and has to be null after that, because
    // cleanup() tests it before touching the recorder.
    RecordingPlayerInterface* player_ = nullptr;
    std::vector<Sent> sent_;
    // Queue sizes noted when the bar-number popup changes its visibility. init() does not clear
    // this list, so the check for exactly one entry holds only while a single case connects the
    // slot.
    std::vector<size_t> queuedAtOpen_;

    MusicalMainController& Controller() { return harness_->Controller(); }
    RecordingPlayer& Recorder() { return player_->Recorder(); }
    vell::qt::OscCommandQueue& Queue() { return Controller().GetOscCommandQueue(); }

    void SetState(PlayerState state) { Recorder().SetPlayerState(state); }
    // Puts the playhead at a known tick, so that the expected targets of the jumps can be worked
    // out. The Seek made here goes through the recorder, so a caller that compares calls has to
    // Forget() afterwards.
    void AtTick(uint32_t tick)
    {
        Recorder().Seek(tick);
        QCOMPARE(player_->GetTickIndex(), tick);
    }
    // Installs a sender that notes what goes out. It is not part of init(), because one case
    // depends on a queue that has no sender.
    void RecordSends()
    {
        Queue().SetSender([this](const CL::Osc& osc, uint32_t delayMs) { sent_.push_back({osc.EventId(), delayMs}); });
    }

public slots:
    // Has to be a slot for the string-based connect below, but a public one: Qt Test runs private
    // slots as test cases.
    void RecordQueueAtOpen() { queuedAtOpen_.push_back(Queue().Size()); }

private slots:
    // One engine for all cases; each case gets a controller of its own.
    void initTestCase()
    {
        harness_ = std::make_unique<MainControllerHarness>();
        harness_->product.showRehearsalNotice = false;
        // Runs whenever the harness needs a player interface. The raw pointer is taken before
        // ownership leaves with the return value, which gives the cases access to the player
        // behind the controller.
        harness_->product.makeInterface = [this](const std::string& folder, const std::string& settings) {
            auto player = std::make_unique<RecordingPlayerInterface>(folder, settings);
            player_ = player.get();
            return player;
        };
    }
    void cleanupTestCase() { harness_.reset(); }

    void init()
    {
        harness_->Open();
        // Lets work that opening the window has posted run now. The Forget() that follows then
        // removes its calls as well, and a case starts with an empty record.
        QCoreApplication::processEvents();
        Recorder().Forget();
        sent_.clear();
    }
    void cleanup()
    {
        // The handlers capture local variables of the finished case by reference, so they must be
        // gone before Close(), which may still call the player. The pointer is already null when a
        // case has closed the harness itself.
        if (player_)
            Recorder().onCall = nullptr;
        harness_->Close();
        player_ = nullptr;
    }

    // Runs each slot against a player in a chosen state and compares the full list of calls that
    // reach it. Times enter the slots in milliseconds and reach the player in seconds, so
    // Fade_(3000) becomes Fade(3) and Fade_(1) becomes Fade(0.001). Jump targets are held within
    // the range of a 32-bit tick: 500 - 1000 gives 0, and 4294967290 + 100 gives 4294967295.
    void transportSlotsCallThePlayer()
    {
        const struct {
            const char* name;
            std::function<void()> before;
            std::function<void(MusicalMainController&)> call;
            // The exact calls in order. An empty list means that the slot must leave the player
            // alone, as a fade does when nothing is playing.
            std::vector<std::string> calls;
        } rows[] = {
            {"pause while playing", [this] { SetState(PlayerState::Playing); },
             [](auto& c) { c.PauseToggle_(); }, {"Pause(false)"}},
            {"pause while paused plays", [this] { SetState(PlayerState::Paused); },
             [](auto& c) { c.PauseToggle_(); }, {"Play"}},
            {"pause while stopped plays", [] {}, [](auto& c) { c.PauseToggle_(); }, {"Play"}},
            {"menu play-pause", [this] { SetState(PlayerState::Playing); },
             [](auto& c) { c.PauseToggleSlot_(); }, {"Pause(false)"}},
            {"fade 3000", [this] { SetState(PlayerState::Playing); }, [](auto& c) { c.Fade_(3000); },
             {"Fade(3)"}},
            {"fade 1", [this] { SetState(PlayerState::Playing); }, [](auto& c) { c.Fade_(1); }, {"Fade(0.001)"}},
            {"fade while stopped", [] {}, [](auto& c) { c.Fade_(3000); }, {}},
            {"fade while paused", [this] { SetState(PlayerState::Paused); }, [](auto& c) { c.Fade_(3000); }, {}},
            {"fade to stop while stopped", [] {}, [](auto& c) { c.FadeToStop_(3000); }, {}},
            {"fade to stop while paused", [this] { SetState(PlayerState::Paused); },
             [](auto& c) { c.FadeToStop_(3000); }, {}},
            {"fade to while stopped", [] {}, [](auto& c) { c.FadeTo_(2000, 0.5); }, {"FadeTo(2,0.5)"}},
            {"faded completion to next song", [this] { SetState(PlayerState::Faded); },
             [](auto& c) { c.FadeComplete_(true); }, {"NextSong", "CancelFade"}},
            {"faded completion staying", [this] { SetState(PlayerState::Faded); },
             [](auto& c) { c.FadeComplete_(false); }, {"CancelFade"}},
            {"jump ahead while stopped", [this] { AtTick(1000); }, [](auto& c) { c.JumpPlayheadByTicks_(1920); },
             {"Seek(2920)"}},
            {"jump ahead while playing",
             [this] {
                 // The target is 1000 + 1920 = 2920, as in the stopped case, but a playing player
                 // is paused before the seek and started again after it.
                 AtTick(1000);
                 SetState(PlayerState::Playing);
             },
             [](auto& c) { c.JumpPlayheadByTicks_(1920); }, {"Pause(false)", "Seek(2920)", "Play"}},
            {"jump back before the start", [this] { AtTick(500); }, [](auto& c) { c.JumpPlayheadByTicks_(-1000); },
             {"Seek(0)"}},
            {"jump beyond the last tick", [this] { AtTick(4294967290U); },
             [](auto& c) { c.JumpPlayheadByTicks_(100); }, {"Seek(4294967295)"}},
            {"next bar", [] {}, [](auto& c) { c.SeekNextBarRequested_(); }, {"SeekToNextMeasure"}},
            {"previous bar", [] {}, [](auto& c) { c.SeekPrevBarRequested_(); }, {"SeekToPreviousMeasure"}},
            {"next marker", [] {}, [](auto& c) { c.SeekNextMarkerRequested_(); }, {"SeekRight"}},
            {"previous marker", [] {}, [](auto& c) { c.SeekPrevMarkerRequested_(); }, {"SeekLeft"}},
            {"continue", [] {}, [](auto& c) { c.ContinuePlay_(); }, {"Continue"}},
            {"continue flow", [] {}, [](auto& c) { c.ContinueFlow_(); }, {"FlowControlExit"}},
            {"attacca", [] {}, [](auto& c) { c.onAttaccaStageChanged("2", 1); }, {"SetAttacca(2,1)"}},
        };
        for (const auto& row : rows) {
            // The rows share one controller, so the state is reset for each. The playhead is not:
            // a row whose result depends on it sets it in its own preparation.
            SetState(PlayerState::Stopped);
            row.before();
            // Drops calls made by the preparation, such as the Seek of AtTick(), so that only
            // those of the slot are compared.
            Recorder().Forget();
            row.call(Controller());
            QVERIFY2(Recorder().Calls() == row.calls, row.name);
        }
        QVERIFY(MainControllerHarness::Dialogs().empty());
    }

    // A bar that exists gives one seek and a true result; bar 999, which the show lacks, gives a
    // false result without reaching the player. The signal comes in both cases.
    void jumpToBarReportsWhetherTheBarExists()
    {
        QSignalSpy results(&Controller(), &MusicalMainController::JumpToBarResult);
        Controller().JumpToBar_(QStringLiteral("5"));
        QCOMPARE(Recorder().Calls().size(), size_t(1));
        // Compares only the start of the text, since the tick of bar 5 depends on the show.
        QVERIFY(Recorder().Calls()[0].rfind("Seek(", 0) == 0);
        Recorder().Forget();
        Controller().JumpToBar_(QStringLiteral("999"));
        QVERIFY(Recorder().Calls().empty());
        QCOMPARE(results.size(), 2);
        QCOMPARE(results[0][0].toBool(), true);
        QCOMPARE(results[1][0].toBool(), false);
    }

    // The recorder throws from the call named in throwOn. The slot has to catch that and show the
    // exception's text in a dialog, and further failures must not pile up more dialogs.
    void aFailingCallShowsOneDialog()
    {
        Recorder().throwOn = "Play";
        Controller().Play_();
        QTRY_COMPARE(DialogsTitled(QStringLiteral("Playback Error")).size(), size_t(1));
        QCOMPARE(DialogsTitled(QStringLiteral("Playback Error"))[0]->property("text").toString(), QString("boom"));

        // Every slot of the window reports the same way.
        Recorder().throwOn = "Seek";
        Controller().JumpPlayheadByTicks_(10);
        Controller().SeekNextBarRequested_();
        Recorder().throwOn = "SeekToNextMeasure";
        Controller().SeekNextBarRequested_();
        // Carries out pending deleteLater() calls at once. A dialog that is already on its way out
        // would otherwise still be found and counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(DialogsTitled(QStringLiteral("Playback Error")).size(), size_t(1));
    }

    // The player ends a fade on a thread of its own: the completion runs on the GUI thread.
    void fadeCompletionsRunOnTheGuiThread()
    {
        SetState(PlayerState::Playing);
        Controller().Fade_(3000);
        // The case sets the state of a finished fade itself. In this state the table above expects
        // a completion to give NextSong and CancelFade.
        SetState(PlayerState::Faded);
        // Plays the part of the player's fade thread. After join() the callback has returned, yet
        // the next check still finds only Fade(3): the callback may post work but not call the
        // player itself. The calls appear once the event loop has run.
        std::thread(Recorder().TakeFadeCallback()).join();
        QCOMPARE(Recorder().Calls(), std::vector<std::string>{"Fade(3)"});
        QCoreApplication::processEvents();
        QCOMPARE(Recorder().Calls(), (std::vector<std::string>{"Fade(3)", "NextSong", "CancelFade"}));

        Recorder().Forget();
        SetState(PlayerState::Playing);
        Controller().FadeToStop_(3000);
        std::thread(Recorder().TakeFadeCallback()).join();
        QCoreApplication::processEvents();
        QCOMPARE(Recorder().Calls(), (std::vector<std::string>{"Fade(3)", "CancelFade", "Stop"}));
        // The case itself runs on the GUI thread, so its own thread id is the one expected for the
        // calls.
        for (const auto& call : Recorder().CallsWithThreads())
            QVERIFY(call.thread == std::this_thread::get_id());

        Recorder().Forget();
        Controller().FadeTo_(2000, 0.5);
        std::thread(Recorder().TakeFadeCallback()).join();
        QCoreApplication::processEvents();
        // A fade to a level ends with CancelFade alone: no song change and no stop follow, unlike
        // the two fades above.
        QCOMPARE(Recorder().Calls(), (std::vector<std::string>{"FadeTo(2,0.5)", "CancelFade"}));
    }

    // There is no value to compare here. The case passes if the late callback and the event loop
    // after it get by without the controller that started the fade.
    void aFadeEndingAfterTheControllerIsGoneDoesNothing()
    {
        SetState(PlayerState::Playing);
        Controller().FadeToStop_(3000);
        // Taken out before Close(), because the recorder goes away with the player interface.
        std::function<void()> done = Recorder().TakeFadeCallback();
        harness_->Close();
        player_ = nullptr;
        std::thread(done).join();
        QCoreApplication::processEvents();
    }

    // The order matters here: the player must be called while the event is still queued, and the
    // queue must be empty when the step is over. The handler notes the queue size during the
    // player call, so 1 there and 0 afterwards prove that order.
    void menuStepsSeekBeforeTheQueueEmpties()
    {
        QObject* menu = harness_->Window()->property(vell::qt::musical_main::kMenu).value<QObject*>();
        std::vector<size_t> queuedAtSeek;
        Recorder().onCall = [this, &queuedAtSeek](const std::string&) { queuedAtSeek.push_back(Queue().Size()); };
        const struct {
            const char* menuSignal;
            const char* call;
        } rows[] = {
            {"nextMarker()", "SeekRight"},
            {"previousMarker()", "SeekLeft"},
            {"nextBar()", "SeekToNextMeasure"},
            {"previousBar()", "SeekToPreviousMeasure"},
        };
        for (const auto& row : rows) {
            Recorder().Forget();
            queuedAtSeek.clear();
            // The step before has emptied the queue, so each row needs a new event to hold.
            Controller().onEnqueueOscCommand(OscEvent("held"), 0);
            // invokeMethod() takes the bare name, so the two characters "()" are cut off:
            // "nextMarker()" becomes "nextMarker". Invoking a signal emits it.
            QVERIFY(QMetaObject::invokeMethod(menu, QByteArray(row.menuSignal).chopped(2).constData()));
            QCOMPARE(Recorder().Calls(), std::vector<std::string>{row.call});
            QCOMPARE(queuedAtSeek, std::vector<size_t>{1});
            QCOMPARE(Queue().Size(), size_t(0));
        }

        // The bar-number entry opens before the queue empties.
        QObject* popup = harness_->Window()->findChild<QObject*>(vell::qt::musical_main::kJumpToBarPopup);
        QVERIFY(popup);
        // The popup is known here only as a QObject, so the connection is made by signature text
        // instead of by member pointer.
        QVERIFY(connect(popup, SIGNAL(visibleChanged()), this, SLOT(RecordQueueAtOpen())));
        Controller().onEnqueueOscCommand(OscEvent("held"), 0);
        emit Controller().GetMenuController()->JumpToBarStartRequested();
        QVERIFY(popup->property("visible").toBool());
        // Hiding the popup changes its visibility too, and a later hide must not add a second
        // entry.
        disconnect(popup, nullptr, this, nullptr);
        QCOMPARE(queuedAtOpen_, std::vector<size_t>{1});
        QCOMPARE(Queue().Size(), size_t(0));
    }

    void zoomKeysScaleTheTimeline()
    {
        auto* window = qobject_cast<QQuickWindow*>(harness_->Window());
        window->requestActivate();
        // Key presses reach the shortcuts only in an active window, and activation is
        // asynchronous.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QObject* timeline = harness_->Window()->property(vell::qt::musical_main::kTimelineControl).value<QObject*>();
        QCOMPARE(timeline->property("viewScale").toDouble(), 1.0);
        // Animated: the scale arrives at its end value.
        QTest::keyClick(window, Qt::Key_Equal);
        QTRY_COMPARE(timeline->property("viewScale").toDouble(), 1.6);
        QTest::keyClick(window, Qt::Key_Minus);
        QTRY_COMPARE(timeline->property("viewScale").toDouble(), 1.0);
        // A zoom step took 1.0 to 1.6. From 3.5 a step of that size would pass 4.0, whether added
        // (4.1) or multiplied (5.6), so arriving at exactly 4.0 shows the upper limit.
        timeline->setProperty("viewScale", 3.5);
        Controller().ZoomInRequested_();
        QTRY_COMPARE(timeline->property("viewScale").toDouble(), 4.0);
    }

    void queuedOscEventsWaitForTheirSong()
    {
        RecordSends();
        // The player is stopped, so the event is held. Play_() then sends it with the delay it was
        // queued with.
        Controller().onEnqueueOscCommand(OscEvent("song 1"), 500);
        Controller().Play_();
        QCOMPARE(sent_.size(), size_t(1));
        QCOMPARE(sent_[0].address, std::string("song 1"));
        QCOMPARE(sent_[0].delayMs, 500U);

        sent_.clear();
        // Without the stop the next event would go out at once instead of being held.
        Controller().Stop_();
        player_->LoadSong("2");
        Controller().onEnqueueOscCommand(OscEvent("song 2"), 0);
        // The event was queued while song 2 was loaded. Starting song 1 neither sends it nor keeps
        // it for later: the queue is empty afterwards.
        player_->LoadSong("1");
        Controller().Play_();
        QVERIFY(sent_.empty());
        QCOMPARE(Queue().Size(), size_t(0));

        // While playing an event goes out at once.
        Controller().onEnqueueOscCommand(OscEvent("now"), 20);
        QCOMPARE(sent_.size(), size_t(1));
        QCOMPARE(sent_[0].delayMs, 20U);
    }

    void songChangesAndBarJumpsDropTheQueueFirst()
    {
        // With a sender in place, an empty list at the end means that the events were dropped, not
        // that nobody could send them.
        RecordSends();
        std::vector<size_t> queuedAtCall;
        Recorder().onCall = [this, &queuedAtCall](const std::string&) { queuedAtCall.push_back(Queue().Size()); };
        const std::function<void(MusicalMainController&)> calls[] = {
            [](auto& c) { c.NextSong_(); },
            [](auto& c) { c.PrevSong_(); },
            [](auto& c) { c.JumpToBar_(QStringLiteral("3")); },
        };
        for (const auto& call : calls) {
            queuedAtCall.clear();
            Controller().onEnqueueOscCommand(OscEvent("held"), 0);
            Controller().onEnqueueOscCommand(OscEvent("held too"), 0);
            call(Controller());
            QVERIFY(!queuedAtCall.empty());
            // Only the first player call counts: by then both events must be gone. This is the
            // reverse of the order required of the menu steps above.
            QCOMPARE(queuedAtCall.front(), size_t(0));
        }
        QVERIFY(sent_.empty());
    }

    // init() installs no sender, so Play_() has nobody to hand the event to. It must stay queued
    // and not be lost.
    void withoutASenderTheQueueStays()
    {
        Controller().onEnqueueOscCommand(OscEvent("held"), 0);
        Controller().Play_();
        QCOMPARE(Queue().Size(), size_t(1));
    }

    // Queued while no show was open: it belongs to the show's first song.
    void anEventWithoutASongGoesWithTheFirstSong()
    {
        vell::qt::OscCommandQueue queue;
        std::vector<std::string> sent;
        queue.SetSender([&sent](const CL::Osc& osc, uint32_t) { sent.push_back(osc.EventId()); });
        // The null player stands for no open show, so the event carries no song of its own.
        queue.Enqueue(nullptr, OscEvent("no show"), 0);
        player_->LoadSong("2");
        queue.PlayQueued(*player_);
        QVERIFY(sent.empty());
        QCOMPARE(queue.Size(), size_t(0));

        // The start of song 2 discarded the first event, so another is queued before trying song
        // 1.
        queue.Enqueue(nullptr, OscEvent("no show"), 0);
        player_->LoadSong("1");
        queue.PlayQueued(*player_);
        QCOMPARE(sent, std::vector<std::string>{"no show"});
    }
};

QTEST_MAIN(TransportSlotsTest)
#include "TransportSlotsTest.moc"
