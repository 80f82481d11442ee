/*
 * Checks the path of a notification from a Send call on the shared guiDispatcher to the callbacks
 * of the observers registered for that kind. An observer sets its callback and context first, then
 * registers kinds under ids of its own choice, and the callback receives that id with the value
 * and text. The tests also cover a callback that throws, an observer destroyed during a delivery,
 * and the end of deliveries at exit. That last one calls GuiDispatcherPrepareForExit on the shared
 * dispatcher, so it stands after the tests that need deliveries.
 */
#include "vell_core/EventObserver.h"
#include "vell_core/GuiDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using notify::EventObserver;
using notify::guiDispatcher;

// One delivery as the callback saw it. The text is held as a std::string, so it stays valid after
// the callback's pointer is gone.
struct Event {
    int id;
    int value;
    std::string text;
    bool operator==(const Event& other) const
    {
        return id == other.id && value == other.value && text == other.text;
    }
};

// Lets gtest print readable events when two lists differ.
std::ostream& operator<<(std::ostream& out, const Event& event)
{
    return out << "{" << event.id << ", " << event.value << ", \"" << event.text << "\"}";
}

// Collects deliveries through the context pointer. The tests declare it before the observer that
// points to it, so it is destroyed after that observer.
struct Recorder {
    std::mutex mutex;
    std::vector<Event> events;

    static void Callback(int id, int value, const char* text, void* context)
    {
        auto* self = static_cast<Recorder*>(context);
        // Guards the list against callbacks on several threads. The tests read events without the
        // lock, once their sends have returned.
        std::lock_guard<std::mutex> lock(self->mutex);
        self->events.push_back({id, value, text});
    }
};

// One row of the table: the member function that registers the kind, a send without arguments, and
// what must arrive. The lambdas capture nothing, so they convert to plain function pointers.
struct Kind {
    void (EventObserver::*registration)(int id);
    void (*send)();
    int value;
    const char* text;
};

// Every kind with a send whose value and text show that they arrive unchanged.
const std::vector<Kind>& AllKinds()
{
    // Kinds sent without a number or a text arrive with 0 or "". ProgramChange packs its two
    // numbers into one value, 3 * 256 + 41 = 809. The position of a row decides the ids it gets in
    // the test below.
    static const std::vector<Kind> kinds = {
        {&EventObserver::PlaybackStarted, [] { guiDispatcher.SendPlaybackStarted(); }, 0, ""},
        {&EventObserver::PlaybackStopped, [] { guiDispatcher.SendPlaybackStopped(); }, 0, ""},
        {&EventObserver::PlaybackPaused, [] { guiDispatcher.SendPlaybackPaused(); }, 0, ""},
        {&EventObserver::PlaybackFading, [] { guiDispatcher.SendPlaybackFading(); }, 0, ""},
        {&EventObserver::StatusFlowControl, [] { guiDispatcher.SendStatusFlowControl("Repeat", 2); }, 2, "Repeat"},
        {&EventObserver::Key, [] { guiDispatcher.SendKey("Eb Major"); }, 0, "Eb Major"},
        {&EventObserver::Tempo, [] { guiDispatcher.SendTempo("120"); }, 0, "120"},
        {&EventObserver::Meter, [] { guiDispatcher.SendMeter("6/8"); }, 0, "6/8"},
        {&EventObserver::TempoScale, [] { guiDispatcher.SendTempoScale("95%"); }, 0, "95%"},
        {&EventObserver::BarBeat, [] { guiDispatcher.SendBarBeat("  12 3"); }, 0, "  12 3"},
        {&EventObserver::SongTitle, [] { guiDispatcher.SendSongTitle(std::string("Opening")); }, 0, "Opening"},
        {&EventObserver::Transposition, [] { guiDispatcher.SendTransposition(-3); }, -3, ""},
        {&EventObserver::PageNum, [] { guiDispatcher.SendPageNum(4); }, 4, ""},
        {&EventObserver::Marker, [] { guiDispatcher.SendMarker(1920, "Verse 2"); }, 1920, "Verse 2"},
        {&EventObserver::Playhead, [] { guiDispatcher.SendPlayhead(4800); }, 4800, ""},
        {&EventObserver::SongLoaded, [] { guiDispatcher.SendSongLoaded("12A"); }, 0, "12A"},
        {&EventObserver::LearnedMIDICommand, [] { guiDispatcher.SendLearnedMIDICommand(0x05913C); }, 0x05913C, ""},
        {&EventObserver::MIDICommandCanceled, [] { guiDispatcher.SendMIDICommandCanceled(5); }, 5, ""},
        {&EventObserver::StatusVolume, [] { guiDispatcher.SendStatusVolume(500); }, 500, ""},
        {&EventObserver::MidiNotification, [] { guiDispatcher.SendMidiNotification(); }, 0, ""},
        {&EventObserver::VampOn, [] { guiDispatcher.SendVampOn(); }, 0, ""},
        {&EventObserver::VampOff, [] { guiDispatcher.SendVampOff(); }, 0, ""},
        {&EventObserver::NoNextSong, [] { guiDispatcher.SendNoNextSong(); }, 0, ""},
        {&EventObserver::Caesura, [] { guiDispatcher.SendCaesura(960); }, 960, ""},
        {&EventObserver::ClickResolution, [] { guiDispatcher.SendClickResolution(2); }, 2, ""},
        {&EventObserver::StatusTargetTempo, [] { guiDispatcher.SendStatusTargetTempo(120); }, 120, ""},
        {&EventObserver::StatusActualTempo, [] { guiDispatcher.SendStatusActualTempo(126); }, 126, ""},
        {&EventObserver::StatusTempoDifference, [] { guiDispatcher.SendStatusTempoDifference(-5); }, -5, ""},
        {&EventObserver::ProgramChange, [] { guiDispatcher.SendProgramChange(3, 41); }, 3 * 256 + 41, ""},
        {&EventObserver::UnrecoverablePlaybackError,
         [] { guiDispatcher.SendUnrecoverablePlaybackError("Unrecoverable error in audio."); }, 0,
         "Unrecoverable error in audio."},
    };
    return kinds;
}

TEST(GuiDispatcher, EachObserverGetsTheKindsItRegisteredWithItsOwnIds)
{
    Recorder first;
    Recorder second;
    EventObserver firstObserver;
    EventObserver secondObserver;
    firstObserver.SetCallbackFunc(&Recorder::Callback, &first);
    secondObserver.SetCallbackFunc(&Recorder::Callback, &second);

    const auto& kinds = AllKinds();
    // A kind added to the dispatcher without a row here fails at this point instead of going
    // untested.
    ASSERT_EQ(kinds.size(), notify::kGuiEventKindCount);
    std::vector<Event> expectFirst;
    std::vector<Event> expectSecond;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int id = static_cast<int>(i);
        // The steps of 2 and 3 give every mix of registrations: kind 0 goes to both observers, 2
        // only to the first, 3 only to the second and 1 to neither. The bases 100 and 200 show
        // whose id was delivered.
        if (i % 2 == 0) {
            (firstObserver.*kinds[i].registration)(100 + id);
            expectFirst.push_back({100 + id, kinds[i].value, kinds[i].text});
        }
        if (i % 3 == 0) {
            (secondObserver.*kinds[i].registration)(200 + id);
            expectSecond.push_back({200 + id, kinds[i].value, kinds[i].text});
        }
    }
    // All kinds are sent, even those nobody registered, in the order in which the expected lists
    // were built, so order and stray deliveries are checked too.
    for (const auto& kind : kinds)
        kind.send();

    EXPECT_EQ(first.events, expectFirst);
    EXPECT_EQ(second.events, expectSecond);
}

TEST(GuiDispatcher, AThrowingObserverDoesNotStopTheSendOrTheNextObserver)
{
    EventObserver throwing;
    throwing.SetCallbackFunc([](int, int, const char*, void*) { throw std::runtime_error("observer failed"); }, nullptr);
    throwing.Key(1);
    Recorder recorder;
    EventObserver recording;
    recording.SetCallbackFunc(&Recorder::Callback, &recorder);
    recording.Key(2);

    EXPECT_NO_THROW(guiDispatcher.SendKey("D Minor"));
    // The observer registered after the throwing one still gets the event, exactly once.
    EXPECT_EQ(recorder.events, (std::vector<Event>{{2, 0, "D Minor"}}));
}

TEST(GuiDispatcher, ObserverDestructorWaitsForADeliveryOnAnotherThread)
{
    // Shared between the callback and the test's threads. released must stay below release,
    // because its initializer takes the future from it.
    struct Blocking {
        std::promise<void> entered;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<bool> deliveryReturned{false};
        std::atomic<int> probes{0};
    } state;
    constexpr int kBlockingId = 13;
    auto observer = std::make_unique<EventObserver>();
    observer->SetCallbackFunc(
        [](int id, int, const char*, void* context) {
            auto* state = static_cast<Blocking*>(context);
            // Probes return at once and leave the promises alone, so the main thread can send them
            // while the Playhead delivery is held up.
            if (id != kBlockingId) {
                ++state->probes;
                return;
            }
            // A promise can be set only once, so the test sends Playhead a single time.
            state->entered.set_value();
            state->released.wait();
            state->deliveryReturned = true;
        },
        &state);
    observer->Playhead(kBlockingId);
    observer->VampOn(19);

    std::thread sender([] { guiDispatcher.SendPlayhead(480); });
    // The observer may be destroyed only once the delivery is inside the callback; otherwise there
    // might be nothing to wait for.
    state.entered.get_future().wait();
    std::atomic<bool> returnedBeforeDestruction{false};
    // The destructor blocks until the delivery returns, so it needs a thread of its own: on this
    // one, release would never be set.
    std::thread destroyer([&] {
        observer.reset();
        // Read right after the destructor returns; it is true only if the callback had got to its
        // end by then.
        returnedBeforeDestruction = state.deliveryReturned.load();
    });
    // The destructor has unregistered once the probe stops arriving.
    for (int before = state.probes; guiDispatcher.SendVampOn(), state.probes != before; before = state.probes)
        std::this_thread::yield();
    // While the observer is registered, each probe raises the count, say from 7 to 8, and the loop
    // goes on; once the count stays the same, the destructor is under way. Releasing earlier could
    // let the delivery end before the destructor began, and the test would pass without any
    // waiting.
    state.release.set_value();
    sender.join();
    // Both joins come before the result is read and before state, which the threads use, goes out
    // of scope.
    destroyer.join();

    EXPECT_TRUE(returnedBeforeDestruction) << "the observer was destroyed while a delivery to it still ran";
}

TEST(GuiDispatcher, NothingIsDeliveredAfterPrepareForExit)
{
    Recorder recorder;
    EventObserver observer;
    observer.SetCallbackFunc(&Recorder::Callback, &recorder);
    observer.Key(5);
    observer.Playhead(13);
    // This delivery proves that the registration works, so the silence after the exit call means
    // something.
    guiDispatcher.SendKey("C Major");
    notify::GuiDispatcherPrepareForExit();
    guiDispatcher.SendKey("G Major");
    guiDispatcher.SendPlayhead(100);
    EXPECT_EQ(recorder.events, (std::vector<Event>{{5, 0, "C Major"}}));
}

} // namespace
