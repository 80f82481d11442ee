// The program's OSC command sink over the headless player interface of a demo show
// copy, driven through the dispatcher as a desk's messages would drive it.
#include "MainControllerHarness.h"

#include "CapturedStream.h"
#include "OscBytes.h"

#include "controllers/osc/VellOscCallbacks.h"

#include "harness/RecordingGuiObserver.h"
#include "vell_osc/OscCommandProcessor.h"
#include "vell_osc/ReadOscMessage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace osc_test;

namespace {

// The transport events the player sent, by name.
std::vector<std::string> Transport(RecordingGuiObserver& observer)
{
    std::vector<std::string> names;
    // Take() hands over what has come in since the last call, so a check sees only the events
    // after the one before it. Events other than the three transport kinds are skipped.
    for (const RecordingGuiObserver::Event& event : observer.Take()) {
        switch (event.kind) {
        case notify::GuiEventKind::PlaybackStarted:
            names.push_back("started");
            break;
        case notify::GuiEventKind::PlaybackStopped:
            names.push_back("stopped");
            break;
        case notify::GuiEventKind::PlaybackPaused:
            names.push_back("paused");
            break;
        default:
            break;
        }
    }
    return names;
}

// A change-log entry at a single tick, without an end. The id, by which the go commands find the
// entry, also serves as its text.
QJsonObject Marker(int tick, const char* id)
{
    return QJsonObject{{"code", "E"}, {"start", tick}, {"text", id}, {"id", id}};
}

// Song "1" is 20 bars of 1920 ticks; its own vamp (0-3840) and click (23040-30720) carry
// no id.
constexpr uint32_t kSongEnd = 38400;

// Gives song 1 two markers inside it, a vamp from 11520 to 13440 and a marker on its last tick (20
// * 1920 = 38400). Song 2 gets one marker, so that an id exists that is not in the loaded song.
void AddEventsWithIds(QJsonObject& log)
{
    DemoShowCopy::AddEvents(log, QStringLiteral("1"),
                            QJsonArray{Marker(7680, "ahead"), Marker(9600, "here"),
                                       QJsonObject{{"code", "@"}, {"start", 11520}, {"end", 13440}, {"count", 2},
                                                   {"id", "hold"}},
                                       Marker(kSongEnd, "end")});
    DemoShowCopy::AddEvents(log, QStringLiteral("2"), QJsonArray{Marker(1920, "elsewhere")});
}

// The demo show's song "1" runs on into the next song (attacca 1).
void SetSongOneAttacca(QJsonObject& log, int attacca)
{
    // Qt's JSON getters return copies. The changed song therefore has to go back into the array,
    // and the array back into the log, or the edit is lost.
    QJsonArray songs = log[QStringLiteral("songs")].toArray();
    for (auto&& entry : songs) {
        QJsonObject song = entry.toObject();
        if (song[QStringLiteral("number")].toString() == QLatin1String("1"))
            song[QStringLiteral("attacca")] = attacca;
        entry = song;
    }
    log[QStringLiteral("songs")] = songs;
}

} // namespace

class VellOscCallbacksTest : public QObject {
    Q_OBJECT

    QTemporaryDir settings_;
    std::unique_ptr<DemoShowCopy> show_;
    std::shared_ptr<RecordingInterface> player_;
    // Owned by processor_ and valid only as long as that is. It is kept so that the cases can
    // watch the sink's signals.
    vell::VellOscCallbacks* sink_ = nullptr;
    std::unique_ptr<vell::osc::OscCommandProcessor> processor_;

    // The show (its change log edited first), with the sink for a show of that name.
    void Open(const std::string& showName = "Demo Show", const std::function<void(QJsonObject&)>& edit = {})
    {
        // Torn down from the user to the used: the processor owns the sink, which shares the
        // player, and the player was opened on the folder of the show that is replaced next.
        processor_.reset();
        player_.reset();
        show_ = std::make_unique<DemoShowCopy>();
        // The change log has to be edited before the player is built on the folder.
        if (edit)
            show_->EditChangeLog(edit);
        player_ = std::make_shared<RecordingInterface>(show_->Folder().toStdString(),
                                                       settings_.path().toStdString(), false);
        auto sink = std::make_unique<vell::VellOscCallbacks>(player_, showName);
        sink_ = sink.get();
        processor_ = std::make_unique<vell::osc::OscCommandProcessor>(std::move(sink));
    }

    // Takes one datagram through the reader and the processor to the sink. The work is done when
    // this returns, so a case can check the result on its next line.
    void Send(const Bytes& datagram)
    {
        std::size_t consumed = 0;
        processor_->Process(vell::osc::ReadOscMessage(datagram.data(), datagram.size(), consumed));
    }
    // Encodes a command typed as text, arguments included, such as "/vell/fadeto -6 2.5". A case
    // that needs an exact argument type builds the bytes itself.
    void Send(const char* text) { Send(FromPacket(vell::osc::EncodeOscText(QString::fromUtf8(text)))); }

    QString Song() const { return QString::fromStdString(player_->GetCurrentSongNumber()); }

private slots:
    void cleanup()
    {
        processor_.reset();
        player_.reset();
        show_.reset();
    }

    // Playing the song that is already loaded stops it first, so it starts afresh. With a song
    // number in the address that song is loaded and then played. Both ways ask once for the queued
    // events.
    void playRestartsTheLoadedSongOrLoadsAnother()
    {
        Open();
        QSignalSpy requests(sink_, &vell::VellOscCallbacks::RequestPlayQueudOscEvents);
        RecordingGuiObserver observer;
        // The stepping player's Play sends no event: stopped, then playing.
        Send("/vell/play");
        QCOMPARE(Transport(observer), std::vector<std::string>{"stopped"});
        QVERIFY(player_->GetIsPlaying());
        QCOMPARE(requests.count(), 1);

        Send("/vell/song/2/play");
        QCOMPARE(Song(), QStringLiteral("2"));
        QVERIFY(player_->GetIsPlaying());
        QCOMPARE(requests.count(), 2);
    }

    void aSongTheShowLacksIsReportedAndChangesNothing()
    {
        Open();
        QSignalSpy requests(sink_, &vell::VellOscCallbacks::RequestPlayQueudOscEvents);
        RecordingGuiObserver observer;
        // Has to be in place before the command is sent, since the report goes to the standard
        // error stream.
        const CapturedStream errors(std::cerr);
        Send("/vell/song/99/play");
        QCOMPARE(QString::fromStdString(errors.Text()),
                 QStringLiteral("OSC was unable to load and play the specified song number: Song 99 does not exist."
                                "\n\n"));
        QCOMPARE(Song(), QStringLiteral("1"));
        QVERIFY(player_->GetIsStopped());
        QCOMPARE(requests.count(), 0);
        QVERIFY(Transport(observer).empty());
    }

    // A show or song part in the address works as a filter, and a command without one is accepted.
    // The sink turns its own show name into lower case but not the one received: "Other" in the
    // address does not match, "other" does.
    void onlyCommandsForThisShowAndSongCount()
    {
        Open("Other");
        Send("/vell/play");
        Send("/vell/show/Other/stop");
        QVERIFY2(player_->GetIsPlaying(), "the show part is compared in lower case");
        Send("/vell/show/other/stop");
        QVERIFY(player_->GetIsStopped());

        QSignalSpy bars(sink_, &vell::VellOscCallbacks::NextBarRequested);
        // Song 1 is loaded, so a bar step meant for song 2 is ignored. Only play uses the song
        // part to load another song.
        Send("/vell/song/2/nextbar");
        QCOMPARE(bars.count(), 0);
        Send("/vell/show/other/song/1/nextbar");
        QCOMPARE(bars.count(), 1);
    }

    void fadesLastFromNoneToTenSeconds()
    {
        Open();
        QSignalSpy fades(sink_, &vell::VellOscCallbacks::FadeRequested);
        QSignalSpy fadesTo(sink_, &vell::VellOscCallbacks::FadeToRequested);
        Send("/vell/fadeout 30");
        Send("/vell/fadeout 0.25");
        Send("/vell/fadeout -3");
        QCOMPARE(fades.count(), 3);
        // Seconds become milliseconds after being held between 0 and 10: 30 gives 10000, 0.25
        // gives 250 and -3 gives 0.
        QCOMPARE(fades[0][0].toFloat(), 10000.0f);
        QCOMPARE(fades[1][0].toFloat(), 250.0f);
        QCOMPARE(fades[2][0].toFloat(), 0.0f);
        // The command names the level first and the time second, while the signal carries the time
        // first: 2.5 s is 2500 ms, and -6 dB is a factor of 10^(-6/20), about 0.501.
        Send("/vell/fadeto -6 2.5");
        QCOMPARE(fadesTo.count(), 1);
        QCOMPARE(fadesTo[0][0].toFloat(), 2500.0f);
        QVERIFY(qAbs(fadesTo[0][1].toFloat() - 0.501f) < 0.001f);
        QCOMPARE(fadesTo[0][2].toBool(), false);
    }

    void volumesGoToThePlayer()
    {
        Open();
        player_->gain = 0.5;
        Send("/vell/volumeup 6");
        QCOMPARE(int(player_->volumes.size()), 1);
        // 6 dB up is a factor of about 1.995, so a gain of 0.5 becomes 0.998. A gain of 0, tried
        // next, stays 0 because the step multiplies.
        QVERIFY(qAbs(player_->volumes.back().first - 0.998) < 0.001);
        QCOMPARE(player_->volumes.back().second, vell_audio::FirstGain);

        player_->gain = 0.0;
        Send("/vell/volumeup 6");
        QCOMPARE(player_->volumes.back().first, 0.0);

        // Volume ignores the show and song parts: neither matches here, yet -20 dB still arrives
        // as a gain of 0.1.
        Send("/vell/show/another/song/7/volume -20");
        QVERIFY(qAbs(player_->volumes.back().first - 0.1) < 1e-6);
    }

    // Pause works as a toggle. Pausing leaves the request count at 1; continuing counts as a start
    // and asks for the queued events again.
    void aSecondPauseContinues()
    {
        Open();
        QSignalSpy requests(sink_, &vell::VellOscCallbacks::RequestPlayQueudOscEvents);
        Send("/vell/play");
        Send("/vell/pause");
        QVERIFY(player_->GetIsPaused());
        QCOMPARE(requests.count(), 1);
        Send("/vell/pause");
        QVERIFY(player_->GetIsPlaying());
        QCOMPARE(requests.count(), 2);
    }

    void playheadBackFromTheLowestIntStaysAnInt()
    {
        Open();
        QSignalSpy jumps(sink_, &vell::VellOscCallbacks::PlayheadJumpRequested);
        // Sent as a typed integer to keep the exact value. A jump back negates its argument, and
        // the negative of INT_MIN (2147483648) is one more than an int can hold, so INT_MAX is
        // expected.
        Send(Message("/vell/playheadback", "i", Int(INT_MIN)));
        Send("/vell/playheadback 960");
        Send("/vell/playheadfwd 960");
        QCOMPARE(jumps.count(), 3);
        QCOMPARE(jumps[0][0].toInt(), INT_MAX);
        QCOMPARE(jumps[1][0].toInt(), -960);
        QCOMPARE(jumps[2][0].toInt(), 960);
    }

    void anEventGoLeavesOrJumpsToAnEventOfTheLoadedSong()
    {
        Open("Demo Show", AddEventsWithIds);
        QSignalSpy requests(sink_, &vell::VellOscCallbacks::RequestPlayQueudOscEvents);
        Send("/vell/play");
        // Forgets the request made by the play command. The observer is created after it for the
        // same reason: the checks below start from zero.
        requests.clear();
        RecordingGuiObserver observer;

        // Unknown, and of another song: nothing.
        Send("/vell/event/nothing/go");
        Send("/vell/event/elsewhere/go");
        QCOMPARE(player_->GetTickIndex(), 0u);
        QVERIFY(Transport(observer).empty());
        QCOMPARE(requests.count(), 0);

        // A marker ahead: pause, seek, continue (the stepping player's Pause sends no
        // event).
        Send("/vell/event/ahead/go");
        QCOMPARE(player_->GetTickIndex(), 7680u);
        QCOMPARE(Transport(observer), std::vector<std::string>{"started"});
        QVERIFY(player_->GetIsPlaying());
        QCOMPARE(requests.count(), 1);

        // The marker at the playhead: continue.
        player_->Seek(9600);
        // The address ends in "advance" instead of "go" and has the same effect here: playback
        // continues from the marker without moving.
        Send("/vell/event/here/advance");
        QCOMPARE(player_->GetTickIndex(), 9600u);
        QCOMPARE(Transport(observer), std::vector<std::string>{"started"});
        QCOMPARE(requests.count(), 2);

        // A vamp holding the playhead: leave it, without the queued events.
        player_->Seek(12000);
        Send("/vell/event/hold/go");
        QCOMPARE(player_->GetTickIndex(), 12000u);
        QCOMPARE(Transport(observer), std::vector<std::string>{"started"});
        QCOMPARE(requests.count(), 2);
    }

    // A marker on the audio end leaves nothing to play in song 1, so going there loads song 2.
    // Whether song 2 starts depends on the attacca setting of song 1, and the queued events are
    // asked for only if it does.
    void aTargetAtTheAudioEndMovesToTheNextSong()
    {
        for (const bool attacca : {false, true}) {
            Open("Demo Show", [attacca](QJsonObject& log) {
                AddEventsWithIds(log);
                SetSongOneAttacca(log, attacca ? 1 : 0);
            });
            // Guards the premise of the case: if the demo song had another length, the marker
            // "end" would not lie on its audio end.
            QCOMPARE(player_->GetSongAudioEndTick("1"), kSongEnd);
            QSignalSpy requests(sink_, &vell::VellOscCallbacks::RequestPlayQueudOscEvents);
            Send("/vell/event/end/go");
            QCOMPARE(Song(), QStringLiteral("2"));
            QCOMPARE(player_->GetIsPlaying(), attacca);
            QCOMPARE(requests.count(), attacca ? 1 : 0);
        }
    }
};

// The player interface is headless, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(VellOscCallbacksTest)
#include "VellOscCallbacksTest.moc"
