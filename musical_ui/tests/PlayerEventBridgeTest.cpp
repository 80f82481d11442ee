/*
 * Feeds raw player events (an id, a number, a text) into the main controller's callback and checks
 * which window properties and controller signals come of them. Sending only queues the handling;
 * the effects show once the GUI thread's event loop has run, so a case sends, delivers and then
 * compares. Most cases share one window and must leave it usable for the next, while those that
 * destroy the window or close the controller open a harness of their own. The threaded case waits
 * in an event loop until a recorder has seen every title, then checks each sender's order.
 */
#include "MainControllerHarness.h"

#include <QColor>
#include <QEventLoop>
#include <QQmlExtensionPlugin>
#include <QQmlProperty>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

// Statically linked QML modules have to be imported by name, or the engine may not find their
// types when the window loads.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

using vell::qt::MusicalMainController;

namespace {

// Takes the same way in as the player: a static function that gets the controller as its context
// pointer. It may run on any thread, and the text needs to last only for the call.
void Send(MusicalMainController& controller, int id, int value, const char* text)
{
    MusicalMainController::PlayerEventCallback(id, value, text, &controller);
}

// Lets the queued handlings run.
void Deliver()
{
    // Runs only what is pending for the calling thread, so call it from the GUI thread and after
    // the sends.
    QCoreApplication::processEvents();
}

using Properties = QMap<QString, QVariant>;

} // namespace

// Reads the window's song title at each change, on the thread that changes it.
class TitleRecorder : public QObject {
    Q_OBJECT

public:
    explicit TitleRecorder(QObject* window) : window_(window)
    {
        // The notify signal fires on a change of value, so two equal titles in a row would count
        // once. The threaded case therefore gives every event its own text.
        QQmlProperty(window, "songTitle").connectNotifySignal(this, SLOT(Record()));
    }

    // Handles events as they come until `expected` titles arrived; false when the time
    // ran out first.
    bool WaitFor(int expected, int timeoutMs)
    {
        // Set before the count is checked, because Record compares against it. When the count is
        // already reached the loop must not start: Record quits it only on the exact number.
        expected_ = expected;
        if (count >= expected_)
            return true;
        // Either the timer or the last title ends the loop; the count afterwards tells which it
        // was.
        QTimer::singleShot(timeoutMs, &loop_, &QEventLoop::quit);
        loop_.exec();
        return count >= expected_;
    }

    // Sorts the titles seen by their sender; what is not one of theirs is malformed.
    void Parse()
    {
        for (const QString& title : titles_) {
            int sender = -1;
            int number = -1;
            // sscanf ignores whatever follows the second number, so the title is rebuilt from both
            // numbers and compared whole. "sender 1 event 7xx" scans as 1 and 7 but differs from
            // "sender 1 event 7" and counts as malformed.
            if (std::sscanf(title.toUtf8().constData(), "sender %d event %d", &sender, &number) == 2 &&
                title == QString("sender %1 event %2").arg(sender).arg(number))
                received[sender].push_back(number);
            else
                malformed << title;
        }
    }

    int count = 0;
    bool offGuiThread = false;
    QStringList malformed;
    // Event numbers by sender, in order of arrival; filled by Parse.
    std::map<int, std::vector<int>> received;

public slots:
    // Only keeps the title: the sanitizers make every allocation here costly.
    void Record()
    {
        ++count;
        // Stays true once a single change has come on another thread.
        offGuiThread = offGuiThread || QThread::currentThread() != qApp->thread();
        titles_.append(window_->property("songTitle").toString());
        // Before WaitFor the expected count is -1, which no count equals, so early titles are only
        // recorded.
        if (count == expected_)
            loop_.quit();
    }

private:
    QObject* window_;
    QEventLoop loop_;
    int expected_ = -1;
    QStringList titles_;
};

class PlayerEventBridgeTest : public QObject {
    Q_OBJECT

private:
    // One window for the cases that leave it in place: each takes a while to build.
    std::unique_ptr<MainControllerHarness> shared_;

private slots:
    void initTestCase()
    {
        shared_ = std::make_unique<MainControllerHarness>();
        shared_->Open();
        shared_->QuietFeed();
    }
    void cleanupTestCase() { shared_.reset(); }

    // Each row holds the callback's three arguments and every window property they must set.
    void eventsBecomeWindowProperties_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Properties>("expected");
        // The three flow control properties are checked together, so a row also proves which of
        // them end up empty.
        const auto flow = [](const char* label, const char* value, const char* colour) {
            return Properties{{"flowControlLabel", label},
                              {"flowControlValue", value},
                              {"flowControlBackgroundColor", QColor(colour)}};
        };
        QTest::newRow("clear pickup beat") << 4 << 7 << "ClearPickupBeat" << flow("", "", "#333");
        // A count of 0 shows as an empty text, where the repeat below shows its 2.
        QTest::newRow("vamp without count") << 4 << 0 << "Vamp" << flow("Vamp", "", "#00BFFF");
        QTest::newRow("repeat") << 4 << 2 << "Repeat" << flow("Repeat", "2", "#DAA520");
        // The text contains "vamp" and must still get its own colour, not the one of a vamp.
        QTest::newRow("skip before vamp") << 4 << 1 << "Skip vamp" << flow("Skip vamp", "1", "#6e3493");
        QTest::newRow("caesura") << 4 << 1 << "Caesura" << flow("Caesura", "1", "#DC143C");
        QTest::newRow("bar and beat") << 10 << 0 << "0012:03" << Properties{{"measure", "0012"}, {"beat", "03"}};
        // Without a colon the whole text serves as both measure and beat.
        QTest::newRow("short bar and beat") << 10 << 0 << "5" << Properties{{"measure", "5"}, {"beat", "5"}};
        // 500 comes out as 0.5: the property holds a fraction, whatever its name says.
        QTest::newRow("volume") << 21 << 500 << "" << Properties{{"volumeLevelPercent", 0.5}};
        QTest::newRow("title trimmed") << 14 << 0 << "  Finale  " << Properties{{"songTitle", "Finale"}};
        QTest::newRow("transposition") << 8 << -3 << "" << Properties{{"transpose", "-3"}};
        QTest::newRow("key") << 5 << 0 << " C major " << Properties{{"key", "C major"}};
        QTest::newRow("vamp on") << 19 << 0 << "" << Properties{{"highlightContinueButton", true}};
        QTest::newRow("vamp off") << 20 << 0 << "" << Properties{{"highlightContinueButton", false}};
    }
    void eventsBecomeWindowProperties()
    {
        QFETCH(int, id);
        QFETCH(int, value);
        QFETCH(QString, text);
        QFETCH(Properties, expected);
        MainControllerHarness& harness = *shared_;
        // Overwrites what an earlier row left, so that an old value cannot pass for this row's
        // result.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            harness.Window()->setProperty(it.key().toUtf8().constData(), QVariant());
        // The vamp off row expects false, which an emptied property might already read as;
        // starting from true, only the event can make it so.
        if (id == 20)
            harness.Window()->setProperty("highlightContinueButton", true);
        Send(harness.Controller(), id, value, text.toUtf8().constData());
        Deliver();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // Colours are compared as colours, since "#333" can be written in several ways;
            // everything else is compared as text, such as "0.5" or "false".
            const QVariant actual = harness.Property(it.key().toUtf8().constData());
            if (it.value().userType() == QMetaType::QColor)
                QCOMPARE(actual.value<QColor>(), it.value().value<QColor>());
            else
                QCOMPARE(actual.toString(), it.value().toString());
        }
    }

    void midiCommandsBecomeSignalsAndUnknownIdsNothing()
    {
        MainControllerHarness& harness = *shared_;
        MusicalMainController& controller = harness.Controller();
        QSignalSpy learned(&controller, &MusicalMainController::MidiLearned);
        QSignalSpy unlearned(&controller, &MusicalMainController::MidiUnlearned);
        QSignalSpy started(&controller, &MusicalMainController::PlayStarted);
        // One number packs four: 5 from bit 16 up, 9 in bits 12 to 15, 1 in bits 8 to 11 and 60 in
        // the low byte. The signal carries them as 5, 144, 1, 60, the 9 moved back to the high
        // half of a byte (9 << 4 = 144).
        Send(controller, 16, (5 << 16) | (9 << 12) | (1 << 8) | 60, "");
        Send(controller, 17, 3, "");
        const QString title = harness.Property("songTitle").toString();
        // Each carries a text, so an id wrongly taken for a title would change the title noted
        // above.
        for (int id : {-1, 22, 11, 12, 13})
            Send(controller, id, 1, "Ignored");
        // Sent last, to show that events after the unknown ids are still handled.
        Send(controller, 0, 0, "");
        Deliver();
        QCOMPARE(learned.size(), 1);
        QCOMPARE(learned.front(), (QList<QVariant>{5, 144, 1, 60}));
        QCOMPARE(unlearned.size(), 1);
        QCOMPARE(unlearned.front().front().toInt(), 3);
        QCOMPARE(started.size(), 1);
        QCOMPARE(harness.Property("songTitle").toString(), title);
    }

    void sendersOnManyThreadsReachTheGuiThreadInTheirOrder()
    {
        MainControllerHarness& harness = *shared_;
        MusicalMainController& controller = harness.Controller();
        // Connected before the first sender starts, so it misses no title.
        TitleRecorder titles(harness.Window());
        // A hidden window lays out and draws none of the 20,000 titles: the case stays
        // short under the sanitizers.
        harness.Window()->setProperty("visible", false);
        constexpr int kSenders = 4;
        constexpr int kEvents = 5000;

        std::vector<std::thread> senders;
        // The sender number is captured by value, as the loop variable moves on while the threads
        // run.
        for (int s = 0; s < kSenders; ++s)
            senders.emplace_back([&controller, s] {
                char buffer[64];
                for (int n = 0; n < kEvents; ++n) {
                    std::snprintf(buffer, sizeof buffer, "  sender %d event %d  ", s, n);
                    Send(controller, 14, 0, buffer);
                    // The text is the sender's only during the call.
                    std::memset(buffer, 'x', sizeof buffer - 1);
                    // The buffer is now 63 times 'x' and a terminator. A text read after the call
                    // returned would show up as a malformed title.
                    buffer[sizeof buffer - 1] = '\0';
                }
            });
        // The wait ends as soon as the last title arrives; its limit only has to stay
        // clear of a sanitizer build sharing a loaded machine (the test's own limit is 400 s there).
        const bool all = titles.WaitFor(kSenders * kEvents, 300000);
        // Joined, and the window shown again, before the first check: a failing QVERIFY returns at
        // once, and destroying a thread not yet joined ends the program.
        for (auto& sender : senders)
            sender.join();
        harness.Window()->setProperty("visible", true);
        QVERIFY(all);
        QVERIFY(!titles.offGuiThread);
        titles.Parse();
        QVERIFY(titles.malformed.isEmpty());
        QCOMPARE(int(titles.received.size()), kSenders);
        for (const auto& [sender, numbers] : titles.received) {
            // The right count, with number n at place n, rules out lost, doubled and swapped
            // events within a sender. The order between senders is left open.
            QCOMPARE(int(numbers.size()), kEvents);
            for (int n = 0; n < kEvents; ++n)
                QCOMPARE(numbers[n], n);
        }
    }

    void withoutAWindowEventsAreDropped()
    {
        MainControllerHarness harness;
        MusicalMainController& controller = harness.Open();
        harness.QuietFeed();
        QSignalSpy started(&controller, &MusicalMainController::PlayStarted);
        // Needs its own harness, as the shared window would be gone for the other cases. Even the
        // start event, which otherwise raises a controller signal, must stay silent.
        delete harness.Window();
        Send(controller, 0, 0, "");
        Send(controller, 14, 0, "Finale");
        Deliver();
        QCOMPARE(started.size(), 0);
    }

    void handlingsStillQueuedDieWithTheController()
    {
        MainControllerHarness harness;
        MusicalMainController& controller = harness.Open();
        harness.QuietFeed();
        int started = 0;
        QObject counter;
        connect(&controller, &MusicalMainController::PlayStarted, &counter, [&started] { ++started; });
        for (int n = 0; n < 100; ++n) {
            Send(controller, 0, 0, "");
            Send(controller, 14, 0, "Finale");
        }
        // No event loop has run since the 200 sends, so their handlings are still waiting when the
        // harness closes. Deliver would run any that survived.
        harness.Close();
        Deliver();
        QCOMPARE(started, 0);
    }

    void everyLoadedSongMakesTheMixerAnew()
    {
        MainControllerHarness& harness = *shared_;
        MusicalMainController& controller = harness.Controller();
        // The list may hold mixers from earlier songs; only the two made here are to count.
        harness.product.mixers.clear();
        auto* mixerView = harness.Window()->property("mixerControl").value<QObject*>();
        QVERIFY(mixerView);
        Send(controller, 15, 0, "1");
        Send(controller, 15, 0, "2");
        Deliver();
        QCOMPARE(int(harness.product.mixers.size()), 2);
        // The second song's mixer replaces the first, which must be destroyed by then, and takes
        // over the same view object of the window.
        QVERIFY(harness.product.mixers[0].isNull());
        QVERIFY(!harness.product.mixers[1].isNull());
        QCOMPARE(harness.product.mixers[1]->GetQmlObject(), mixerView);
    }
};

// Makes a GUI application, which the window needs.
QTEST_MAIN(PlayerEventBridgeTest)
#include "PlayerEventBridgeTest.moc"
