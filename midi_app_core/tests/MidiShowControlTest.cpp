#include "ClickShow.h"
#include "MidiFlowFixture.h"
#include "TempFolder.h"

#include "midi_harness/HeadlessMidiOutput.h"

#include "harness/RecordingGuiObserver.h"
#include "harness/RecordingOscCallback.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/Repeat.h"
#include "vell_midi/TimeCodeConverter.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <utility>

using vell_midi::MidiBuffer;

namespace {

constexpr double kClockTime = 60.0 / (24 * 120.0);

using Statuses = std::vector<std::pair<std::string, int>>;

Statuses FlowStatuses(const std::vector<RecordingGuiObserver::Event>& events)
{
    Statuses statuses;
    for (const RecordingGuiObserver::Event& event : events) {
        if (event.kind == notify::GuiEventKind::StatusFlowControl)
            statuses.emplace_back(event.text, event.value);
    }
    return statuses;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(MidiFlow, NothingInTheWayAdvancesOneClockPerBuffer)
{
    Player().LoadSong("2");
    vell_midi::TimeCodeConverter converter(show_->GetShowData());
    converter.UpdateToNewSong("2", 960);
    for (uint32_t i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const MidiBuffer buffer = Fill();
        EXPECT_TRUE(buffer.GetHasData());
        EXPECT_FALSE(buffer.GetIsLastBuffer());
        EXPECT_EQ(buffer.GetStartTickIndex(), 40 * i);
        EXPECT_EQ(buffer.GetClockNumber(), static_cast<int>(i));
        EXPECT_EQ(buffer.GetClocksPerClick(), 24);
        const std::pair<double, double> seconds = converter.GetTimeCodeSecondsPair(40 * i);
        EXPECT_EQ(buffer.GetTimeCodeSeconds(), seconds.first);
        EXPECT_EQ(buffer.GetNextTimeCodeSeconds(), seconds.second);
    }
    EXPECT_EQ(Control().GetTickIndex(), 2000u);
    EXPECT_DOUBLE_EQ(Control().GetClockTime(), kClockTime);
}

TEST_F(MidiFlow, BufferThatReachesTheEndIsLastWithDataAndNoNewEvents)
{
    Player().LoadSong("2");
    Player().Seek(15280);
    EXPECT_FALSE(Fill().GetIsLastBuffer());
    EXPECT_FALSE(Fill().GetIsLastBuffer());
    const MidiBuffer last = Fill();
    EXPECT_TRUE(last.GetIsLastBuffer());
    EXPECT_TRUE(last.GetHasData());
    EXPECT_TRUE(last.GetEvents().empty());
    // Stamped with the end, where the playhead and the time code stay.
    EXPECT_EQ(last.GetStartTickIndex(), 15360u);
    EXPECT_EQ(last.GetClockNumber(), 384);
    EXPECT_EQ(Control().GetCalls().attacca, 0);
}

TEST_F(MidiFlow, AttaccaWithoutANextSongEndsLikeAnySong)
{
    Player().LoadSong("2");
    Control().SetAttaccaState("2", 1);
    Player().Seek(15320);
    Fill();
    const MidiBuffer last = Fill();
    EXPECT_TRUE(last.GetIsLastBuffer());
    EXPECT_TRUE(last.GetHasData());
    EXPECT_EQ(Control().GetCalls().attacca, 1);
    EXPECT_EQ(Player().GetActiveSongNumberRef().Get(), "2");
}

TEST_F(MidiFlow, AttaccaContinuesInTheSameBufferAfterTheOldNotesEnd)
{
    Player().LoadSong("1");
    Player().Seek(28760); // the alto's last note sounds up to the song's end
    MidiBuffer buffer = Fill();
    for (int i = 0; i < 60 && buffer.GetStartTickIndex() != 0; ++i)
        buffer = Fill();
    EXPECT_EQ(Control().GetCalls().attacca, 1);
    EXPECT_EQ(Player().GetActiveSongNumberRef().Get(), "2");
    EXPECT_TRUE(buffer.GetHasData());
    EXPECT_FALSE(buffer.GetIsLastBuffer());
    EXPECT_EQ(Read(buffer), (std::vector<std::string>{"30720:824500", "0:C100", "0:C234", "0:C900", "0:913C5A",
                                                      "0:992464"}));
    EXPECT_EQ(Control().GetTickIndex(), 40u);
    EXPECT_EQ(Fill().GetStartTickIndex(), 40u);
}

TEST_F(MidiFlow, FirstBufferAfterASeekCarriesTheProgramsAndControllersInForce)
{
    Player().LoadSong("1");
    Player().Seek(16000);
    const std::vector<std::string> messages = Read(Fill(true));
    EXPECT_EQ(std::vector<std::string>(messages.begin(), messages.begin() + 4),
              (std::vector<std::string>{"16000:C102", "16000:B10128", "16000:C234", "16000:C900"}));
}

TEST_F(MidiFlow, TrackOperationsReachTheSongsStream)
{
    Player().LoadSong("1");
    EXPECT_EQ(Control().GetTrackNamesByTrackId(),
              (std::map<uint16_t, std::string>{{1, "Piano"}, {2, "Alto"}, {9, "Drum Kit"}}));
    Player().Seek(960);
    Fill(); // the piano's note 64 sounds from 960
    Control().SetTrackIsMuted(1, true);
    Control().SendAllNotesOffForMutedTracks();
    Control().SetUserProgramChange(2, 10);
    EXPECT_EQ(Read(Fill()), (std::vector<std::string>{"1000:814000", "1000:C20A"}));
    Control().SetMutedTracks({{1, false}});
    Control().FollowMidiProgramChanges();
    EXPECT_EQ(Read(Fill()), (std::vector<std::string>{"1040:C234"}));
}

// The vamp's end 1930 lies off the clock grid: the clock from 1920 plays up to 1930 and
// then, on its last 30 ticks, the vamp's start, so that the jump sounds where it is
// written; the song goes on 30 ticks past the grid. A cut that starts inside a clock
// likewise. The cut's ticks never play; the file's volume and pan never go out.
TEST_F(MidiFlow, WholeSongPlaysItsFlowAtItsWrittenTicks)
{
    Control().SetAttaccaState("1", 0);
    Player().LoadSong("1");
    const auto osc = std::make_shared<RecordingOscCallback>();
    Control().SetOscCallback(osc);
    std::vector<uint32_t> starts;
    std::vector<std::vector<std::string>> buffers; // the messages of each
    std::vector<std::tuple<uint32_t, bool, std::string>> handed; // (buffer start, first, OSC message)
    HeadlessMidiOutput output(Control(), [&](const MidiBuffer& buffer) {
        starts.push_back(buffer.GetStartTickIndex());
        buffers.push_back(Read(buffer));
        for (const RecordingOscCallback::Record& record : osc->Take())
            handed.emplace_back(buffer.GetStartTickIndex(), buffer.GetIsFirstBuffer(),
                                record.event.osc_properties().Message());
    });
    output.Prime();
    int played = 0;
    while (output.PlayNext() != HeadlessMidiOutput::Played::LastBuffer && ++played < 5000) {
    }
    ASSERT_LT(played, 5000);
    const auto messagesAt = [&](uint32_t start, int occurrence) {
        for (size_t i = 0; i < starts.size(); ++i) {
            if (starts[i] == start && occurrence-- == 0)
                return std::make_pair(buffers[i], i + 1 < starts.size() ? starts[i + 1] : 0u);
        }
        return std::make_pair(std::vector<std::string>{"no buffer"}, 0u);
    };

    // The notes begun at 1920 end at the jump; the vamp's first notes follow at once.
    EXPECT_EQ(messagesAt(1920, 0),
              std::make_pair(std::vector<std::string>{"1920:91435A", "1920:924550", "1920:992464", "1930:814300",
                                                      "1930:824500", "1930:892400", "1930:91405A", "1930:992664"},
                             990u));
    EXPECT_EQ(std::count(starts.begin(), starts.end(), 960u), 1);
    // The second pass ends inside the clock from 1910, which plays on past the vamp.
    EXPECT_EQ(messagesAt(1910, 0),
              std::make_pair(std::vector<std::string>{"1920:91435A", "1920:924550", "1920:992464"}, 1950u));
    // The cut from 13440 to 15360: the notes at its end sound at 13440.
    EXPECT_EQ(messagesAt(13430, 0),
              std::make_pair(std::vector<std::string>{"13440:913C5A", "13440:924550", "13440:992464"}, 15390u));
    for (uint32_t start : starts)
        EXPECT_FALSE(start >= 13440 && start < 15360) << start;
    for (const std::vector<std::string>& messages : buffers) {
        for (const std::string& message : messages) {
            const std::string bytes = message.substr(message.find(':') + 1);
            EXPECT_FALSE(bytes[0] == 'B' && (bytes.substr(2, 2) == "07" || bytes.substr(2, 2) == "0A")) << message;
        }
    }
    // Each once; the one just after the caesura with the buffer filled when the output
    // has stopped there, on the clock grid again.
    EXPECT_EQ(handed, (std::vector<std::tuple<uint32_t, bool, std::string>>{
                          {2430, false, "/cue/1"}, {2430, false, "/cue/2"}, {21120, true, "/cue/3"}}));
}

// At the last tick of a buffer's span and at the next span's start.
TEST_F(MidiFlow, OscEventsGoOutWithTheBufferWhoseSpanHoldsThem)
{
    Control().SetAttaccaState("1", 0);
    Player().LoadSong("1");
    const auto osc = std::make_shared<RecordingOscCallback>();
    Control().SetOscCallback(osc);
    Player().Seek(2400);
    const auto messages = [&osc] {
        std::vector<std::string> taken;
        for (const RecordingOscCallback::Record& record : osc->Take())
            taken.push_back(record.event.osc_properties().Message());
        return taken;
    };
    messages(); // the seek's
    Fill();
    EXPECT_EQ(messages(), std::vector<std::string>{"/cue/1"});
    Fill();
    EXPECT_EQ(messages(), std::vector<std::string>{"/cue/2"});
}

TEST_F(MidiFlow, PendingCaesuraStopsTheOutputAfterTheBufferThatEndsThere)
{
    Player().LoadSong("1");
    Player().Seek(21040);
    Fill();
    Fill();
    // Empty before the caesura: this buffer goes on past it, for a conductor's clock to hold.
    EXPECT_EQ(Fill().GetStartTickIndex(), 21120u);
    EXPECT_TRUE(Control().HasPendingCaesura());
    EXPECT_EQ(clock_->TakeCaesuras(), (std::vector<RecordingClock::Caesura>{{21120, kClockTime, 24}}));
    const MidiBuffer held = Fill();
    EXPECT_FALSE(held.GetHasData());
    EXPECT_TRUE(held.GetEvents().empty());
    for (uint32_t tick : {0u, 21040u, 21120u})
        EXPECT_FALSE(Control().CheckCaesura(tick)) << tick;
    EXPECT_TRUE(Control().CheckCaesura(21080));

    Control().OnCaesuraStop();
    EXPECT_FALSE(Control().HasPendingCaesura());
    EXPECT_EQ(Fill().GetStartTickIndex(), 21120u);
}

TEST_F(MidiFlow, CaesuraInsideABufferStopsTheOutputAfterThatBuffer)
{
    Player().LoadSong("1");
    Player().Seek(21100);
    const MidiBuffer before = Fill();
    EXPECT_EQ(before.GetStartTickIndex(), 21100u);
    EXPECT_TRUE(before.GetHasData());
    for (const std::string& message : Read(before))
        EXPECT_LT(std::stoul(message), 21120u) << message;
    EXPECT_TRUE(Control().HasPendingCaesura());
    EXPECT_FALSE(Fill().GetHasData());
    EXPECT_TRUE(Control().CheckCaesura(21100));
}

TEST_F(MidiFlow, SeekOntoACaesuraOutsideConductorModePostsIt)
{
    Player().LoadSong("1");
    show_->GetFeed().UseCurrentPosition();
    Player().Seek(21120);
    EXPECT_EQ(Control().GetCalls().caesuraStop, 1);
    EXPECT_FALSE(Control().HasPendingCaesura()); // the callback stopped nothing: posted here
    EXPECT_TRUE(show_->GetFeed().UseCurrentPosition());
    EXPECT_TRUE(Control().GetHitCaesuraInAutoPilot());
    EXPECT_FALSE(Control().GetHitCaesuraInAutoPilot());
    const MidiBuffer resumed = Fill();
    EXPECT_TRUE(resumed.GetHasData());
    EXPECT_EQ(resumed.GetStartTickIndex(), 21120u);
}

TEST_F(MidiFlow, ConductorSeekOntoACaesuraDisarmsAndShowsThePickupBeat)
{
    Player().LoadSong("1");
    int jumps = 0;
    notify::callbackDispatcher.AddCallback(&jumps, notify::names::jumpToCaesura, [&jumps](void*) { ++jumps; });
    RecordingGuiObserver gui;
    Control().ArmPlayback();
    ASSERT_TRUE(show_->GetClock().GetPlaybackIsArmed());
    ASSERT_TRUE(Control().IsWaitingForConductor());
    show_->GetFeed().UseCurrentPosition();

    Control().Seek(21120);
    EXPECT_FALSE(show_->GetClock().GetPlaybackIsArmed());
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(FlowStatuses(gui.Take()), (Statuses{{"PickupBeat", 0}}));
    EXPECT_FALSE(show_->GetFeed().UseCurrentPosition());
    EXPECT_EQ(Control().GetCalls().conductorCaesura, 1);
    EXPECT_FALSE(Control().ShouldStopForCaesura()); // the conductor's clock holds instead

    // The first conductor beat clears the pickup beat; later ones do nothing.
    notify::callbackDispatcher.Notify(notify::names::statusPulse, nullptr);
    notify::callbackDispatcher.Notify(notify::names::statusPulse, nullptr);
    EXPECT_EQ(FlowStatuses(gui.Take()), (Statuses{{"ClearPickupBeat", 0}}));
    Control().SetConductorMode(false);
    EXPECT_EQ(FlowStatuses(gui.Take()), (Statuses{{"ClearPickupBeat", 0}}));
    notify::callbackDispatcher.RemoveCallbacksForTarget(&jumps);
}

TEST_F(MidiFlow, ClockReachingACaesura)
{
    Player().LoadSong("1");
    RecordingGuiObserver gui;
    notify::callbackDispatcher.Notify(notify::names::hit_caesura, nullptr);
    EXPECT_TRUE(Control().GetHitCaesuraInAutoPilot());
    EXPECT_TRUE(FlowStatuses(gui.Take()).empty());

    Control().ArmPlayback();
    notify::callbackDispatcher.Notify(notify::names::hit_caesura, nullptr);
    EXPECT_FALSE(Control().GetHitCaesuraInAutoPilot());
    EXPECT_EQ(FlowStatuses(gui.Take()), (Statuses{{"PickupBeat", 0}}));
    EXPECT_EQ(Control().GetCalls().conductorCaesura, 1);
    Control().ClearExpectsPickupBeat();
    EXPECT_EQ(FlowStatuses(gui.Take()), (Statuses{{"ClearPickupBeat", 0}}));
}

TEST_F(MidiFlow, FullResetClearsTheFlowControlsOwnState)
{
    Player().LoadSong("1");
    Player().Seek(21040);
    for (int i = 0; i < 3; ++i)
        Fill();
    notify::callbackDispatcher.Notify(notify::names::hit_caesura, nullptr);
    Control().ArmPlayback();
    Control().SendExpectsPickupBeat(2);
    const HarnessMidiShowControl::State before = Control().GetState();
    EXPECT_EQ(before.lastBufferTickIndex, 21120u);
    EXPECT_EQ(before.caesuraStopTickIndex, 21080u);
    EXPECT_TRUE(before.expectsPickupBeat && before.conductorMode && before.conductorModeIdle &&
                before.hitCaesuraInAutoPilot);

    Control().FullReset();
    const HarnessMidiShowControl::State after = Control().GetState();
    EXPECT_EQ(after.ticksPerClock, 40u);
    EXPECT_EQ(after.lastBufferTickIndex, 0u);
    EXPECT_EQ(after.caesuraStopTickIndex, 0u);
    EXPECT_FALSE(after.expectsPickupBeat);
    EXPECT_EQ(after.pickupCountdown, 0);
    EXPECT_FALSE(after.conductorMode || after.conductorModeIdle || after.hitCaesuraInAutoPilot);
}

TEST_F(MidiFlow, BeforeASongIsLoaded)
{
    const MidiBuffer buffer = Fill(true);
    EXPECT_FALSE(buffer.GetHasData());
    EXPECT_TRUE(buffer.GetEvents().empty());
    EXPECT_FALSE(Control().CheckCaesura(0));
    Control().SetUserProgramChange(1, 3);
    Control().SetUserProgramChanges({{1, 3}});
    Control().FollowMidiProgramChanges();
    Control().SendAllNotesOffForMutedTracks();
    Control().SetTrackIsMuted(1, true);
    Control().SetHighSpeed();
    EXPECT_TRUE(Control().GetTrackNamesByTrackId().empty());
    try {
        Control().GetCurrentMidiStream();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "No song is loaded.");
    }
}

TEST(MidiFlowUnbound, CallbacksDoNothingAndSaySoOnce)
{
    MidiHeadlessShow show(kShowData, kLogData, {}, HarnessMidiPlayer::Callbacks::Unbound);
    HarnessMidiPlayer& player = show.GetPlayer();
    HarnessMidiShowControl& control = show.GetShowControl();
    player.LoadSong("1");
    testing::internal::CaptureStdout();
    for (int round = 0; round < 2; ++round) {
        player.Seek(21120); // pending: the caesura is posted here
        EXPECT_FALSE(control.HasPendingCaesura());
        control.ArmPlayback();
        player.Seek(21120);
        control.SetConductorMode(false);
        player.Seek(30680);
        MidiBuffer buffer;
        for (int i = 0; i < 3 && !buffer.GetIsLastBuffer(); ++i) {
            buffer = MidiBuffer();
            control.FillMidiBuffer(buffer);
        }
        EXPECT_TRUE(buffer.GetIsLastBuffer());
        EXPECT_EQ(player.GetActiveSongNumberRef().Get(), "1");
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(out, "no caesura-stop callback is bound"), 1u) << out;
    EXPECT_EQ(Count(out, "no conductor caesura callback is bound"), 1u) << out;
    EXPECT_EQ(Count(out, "no attacca callback is bound"), 1u) << out;
}

// A repeat of two passes whose ends lie off the clock grid (20 ticks a clock at 480 a
// quarter note): it jumps back at its written end, inside a clock, and plays its two
// passes; the status counts them.
TEST(MidiFlowOffTheClockGrid, ARepeatPlaysItsPassesAndTheStatusCountsThem)
{
    TempFolder folder;
    CL::ChangeLog log = click_show::EmptyLog();
    log.GetSongLog("1").Add(CL::Repeat(10350, 14190, 2));
    click_show::Write(folder.Path().string(), log);
    MidiHeadlessShow show(folder / "Click.showdata", folder / "Click-1.0.logdata");
    show.GetPlayer().LoadSong("1");
    RecordingGuiObserver gui;
    std::vector<uint32_t> starts;
    Statuses statuses;       // as they change
    Statuses afterJumpsBack; // shown when the playhead has jumped back
    HeadlessMidiOutput output(show.GetShowControl(), {}, [&](const MidiBuffer& buffer) {
        const uint32_t start = buffer.GetStartTickIndex();
        show.GetFeed().SendGuiUpdateWithTickIndex(start);
        show.GetFeed().Release();
        for (const auto& status : FlowStatuses(gui.Take())) {
            if (statuses.empty() || statuses.back() != status)
                statuses.push_back(status);
        }
        if (!starts.empty() && start < starts.back())
            afterJumpsBack.push_back(statuses.back());
        starts.push_back(start);
    });
    output.Prime();
    int played = 0;
    while (output.PlayNext() != HeadlessMidiOutput::Played::LastBuffer && ++played < 5000) {
    }
    ASSERT_LT(played, 5000);

    EXPECT_EQ(statuses, (Statuses{{"", 0}, {"Repeat", 1}, {"Repeat", 2}, {"", 0}}));
    EXPECT_EQ(afterJumpsBack, (Statuses{{"Repeat", 2}}));
    // The clock before the written end holds the loop's first ticks after it: the second
    // pass goes on from the same clock tick as the first.
    const auto back = std::find(starts.begin(), starts.end(), 14180u);
    ASSERT_NE(back, starts.end());
    EXPECT_EQ(*(back + 1), 10360u);
    EXPECT_EQ(std::count(starts.begin(), starts.end(), 10360u), 2);
    EXPECT_EQ(std::count(starts.begin(), starts.end(), 14200u), 1);
    // 16 bars of 4/4 and the 8 beats again, 20 ticks a buffer, and the last buffer.
    EXPECT_EQ(starts.size(), (16u * 1920u + 3840u) / 20u + 1u);
}

// The ends' remainders differ by 7: every pass plays on a clock grid of its own. The
// feed, woken every 33 ms, sees one buffer in three and passes over statuses that the
// fill queued at the others; those of a pass it has left are never shown.
TEST(MidiFlowOffTheClockGrid, AFeedThatMissesBuffersShowsNoStatusOfAPassItLeft)
{
    TempFolder folder;
    CL::ChangeLog log = click_show::EmptyLog();
    log.GetSongLog("1").Add(CL::Repeat(10360, 14197, 4));
    click_show::Write(folder.Path().string(), log);
    MidiHeadlessShow show(folder / "Click.showdata", folder / "Click-1.0.logdata");
    show.GetPlayer().LoadSong("1");
    RecordingGuiObserver gui;
    Statuses statuses; // as they change
    int buffers = 0;
    HeadlessMidiOutput output(show.GetShowControl(), {}, [&](const MidiBuffer& buffer) {
        if (buffers++ % 3 != 0)
            return;
        show.GetFeed().SendGuiUpdateWithTickIndex(buffer.GetStartTickIndex());
        show.GetFeed().Release();
        for (const auto& status : FlowStatuses(gui.Take())) {
            if (statuses.empty() || statuses.back() != status)
                statuses.push_back(status);
        }
    });
    output.Prime();
    int played = 0;
    while (output.PlayNext() != HeadlessMidiOutput::Played::LastBuffer && ++played < 5000) {
    }
    ASSERT_LT(played, 5000);
    EXPECT_EQ(statuses,
              (Statuses{{"", 0}, {"Repeat", 1}, {"Repeat", 2}, {"Repeat", 3}, {"Repeat", 4}, {"", 0}}));
}

// After a repeat whose ends' remainders differ by 7 the clocks start 13 ticks past the
// grid: the last of song "1" (16 bars of 4/4, 30720 ticks) holds only the 7 ticks up to
// its end, and song "2", attacca, starts in the buffer after it. Every other buffer
// plays its whole clock.
TEST(MidiFlowOffTheClockGrid, TheLastBufferOfASongPlaysUpToItsEndAndTheNextSongFollowsIt)
{
    TempFolder folder;
    CL::ChangeLog log = click_show::EmptyLog();
    log.GetSongLog("1").Add(CL::Repeat(10350, 14197, 2));
    log.GetSongLog("1").SetAttacca(CL::SongLog::kAttacca);
    click_show::Write(folder.Path().string(), log);
    MidiHeadlessShow show(folder / "Click.showdata", folder / "Click-1.0.logdata");
    show.GetPlayer().LoadSong("1");
    struct Filled {
        uint32_t start;
        uint32_t ticks;
        bool last;
    };
    std::vector<Filled> filled;
    HeadlessMidiOutput output(show.GetShowControl(), [&](const MidiBuffer& buffer) {
        filled.push_back({buffer.GetStartTickIndex(), buffer.GetTickCount(), buffer.GetIsLastBuffer()});
    });
    output.Prime();
    int played = 0;
    while (output.PlayNext() != HeadlessMidiOutput::Played::LastBuffer && ++played < 5000) {
    }
    ASSERT_LT(played, 5000);

    EXPECT_EQ(show.GetShowControl().GetCalls().attacca, 1);
    const auto next = std::find_if(filled.begin() + 1, filled.end(), [](const Filled& f) { return f.start == 0; });
    ASSERT_NE(next, filled.end());
    const Filled end = *(next - 1);
    EXPECT_EQ(end.start, 30713u);
    EXPECT_EQ(end.ticks, 7u);
    EXPECT_FALSE(end.last);
    EXPECT_EQ(next->ticks, 0u);
    EXPECT_EQ(std::count_if(filled.begin(), filled.end(), [](const Filled& f) { return f.ticks != 0; }), 1);
    // Song "2" (8 bars of 6/8, 11520 ticks) ends on the grid: its last buffer is stamped there.
    EXPECT_EQ(filled.back().start, 11520u);
    EXPECT_TRUE(filled.back().last);
    EXPECT_EQ(std::count_if(filled.begin(), filled.end(), [](const Filled& f) { return f.last; }), 1);
}

} // namespace
