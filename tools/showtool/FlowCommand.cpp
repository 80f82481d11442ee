/*
 * Plays a song step by step through a headless player and prints what the engine decides: cuts,
 * jumps, vamps, caesuras, OSC messages and the end. RunFlow drives the loop and stands in for the
 * operator, while FlowTrace turns GUI events and step reports into lines. Events reach the trace
 * through an observer and may leave a mark there, such as a continue that is due or a missing next
 * song, which the loop reads once the step is over. The run ends at the song's end or fails at the
 * step limit.
 */
#include "Commands.h"

#include "harness/HeadlessShow.h"
#include "harness/RecordingGuiObserver.h"
#include "harness/RecordingOscCallback.h"

#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace showtool {
namespace {

constexpr long long kDefaultMaxSteps = 100000;

// The names of the GUI event kinds, as the trace prints them.
const char* KindName(notify::GuiEventKind kind)
{
    // Indexed by the enum's value, so the names must stand in the enum's order; the assertion
    // below compares only how many there are.
    static const char* const names[] = {
        "PlaybackStarted", "PlaybackStopped", "PlaybackPaused", "PlaybackFading", "StatusFlowControl",
        "Key", "Tempo", "Meter", "TempoScale", "BarBeat", "SongTitle", "Transposition", "PageNum", "Marker",
        "Playhead", "SongLoaded", "LearnedMIDICommand", "MIDICommandCanceled", "StatusVolume",
        "MidiNotification", "VampOn", "VampOff", "NoNextSong", "Caesura", "ClickResolution",
        "StatusTargetTempo", "StatusActualTempo", "StatusTempoDifference", "ProgramChange",
        "UnrecoverablePlaybackError",
    };
    static_assert(sizeof(names) / sizeof(names[0]) == notify::kGuiEventKindCount, "every kind is named");
    return names[static_cast<size_t>(kind)];
}

// The kinds the trace prints in its own words, once per change: the engine sends them
// at every step.
bool IsFlowKind(notify::GuiEventKind kind)
{
    // Keep these in step with the cases in OnGuiEvent: a kind listed here without a case there
    // would vanish from the trace even with --gui.
    switch (kind) {
    case notify::GuiEventKind::StatusFlowControl:
    case notify::GuiEventKind::VampOn:
    case notify::GuiEventKind::VampOff:
    case notify::GuiEventKind::Caesura:
    case notify::GuiEventKind::NoNextSong:
        return true;
    default:
        return false;
    }
}

// Prints what the engine decided, one line per event with the flow control's tick.
// The GUI events arrive on this thread while the player steps; with printGui the
// others but the playhead (which moves at every step) are printed as they arrive.
class FlowTrace {
public:
    FlowTrace(SteppingPlayer& player, std::optional<long long> continueAtPass, bool printGui)
        : player_(player), continueAtPass_(continueAtPass), printGui_(printGui)
    {
    }

    void OnGuiEvent(const RecordingGuiObserver::Event& event)
    {
        if (printGui_ && event.kind != notify::GuiEventKind::Playhead && !IsFlowKind(event.kind))
            Print(std::string("gui ") + KindName(event.kind) + " " + std::to_string(event.value) + " \"" +
                  event.text + "\"");
        switch (event.kind) {
        case notify::GuiEventKind::StatusFlowControl: {
            // Text and value together make a status: Vamp 1 sent at ten steps prints once, and
            // Vamp 2 prints again.
            std::pair<std::string, int> status(event.text, event.value);
            // The engine queues its status at every step: print only the changes.
            if (lastStatus_ != status)
                Print("status \"" + status.first + "\" " + std::to_string(status.second));
            lastStatus_ = std::move(status);
            // Tested on every status, changed or not, so continued_ is needed to stop repeats of
            // the same pass from asking again. With --continue-at-pass 2 the first Vamp 2 status
            // sets continueDue_, and the loop acts on it after the step.
            if (continueAtPass_ && event.text == "Vamp" && event.value == *continueAtPass_ && !continued_)
                continueDue_ = true;
            break;
        }
        case notify::GuiEventKind::VampOn:
        case notify::GuiEventKind::VampOff: {
            const bool on = event.kind == notify::GuiEventKind::VampOn;
            // vampOn_ starts empty, and an empty optional differs from both values, so the first
            // event prints even when it is an off.
            if (vampOn_ != on)
                Print(on ? "vamp on" : "vamp off");
            vampOn_ = on;
            break;
        }
        case notify::GuiEventKind::Caesura:
            Print("caesura stop");
            break;
        case notify::GuiEventKind::NoNextSong:
            noNextSong_ = true;
            break;
        default:
            break;
        }
    }

    // The order of the lines is fixed, whatever came first within the step: cuts, then the jump,
    // then OSC messages with the tick range of the step.
    void OnStep(const SteppingPlayer::Report& report, const std::vector<RecordingOscCallback::Record>& oscs)
    {
        for (const auto& [start, end] : report.cuts)
            Print("cut " + std::to_string(start) + " -> " + std::to_string(end));
        // A seek onto the playhead moves nothing.
        if (report.jumped && report.jumpFrom != report.jumpTo)
            Print("jump " + std::to_string(report.jumpFrom) + " -> " + std::to_string(report.jumpTo) +
                  (report.jumpForLoop ? " loop" : ""));
        for (const RecordingOscCallback::Record& osc : oscs)
            Print("osc \"" + osc.event.osc_properties().Message() + "\" " + osc.event.osc_properties().NetworkId() +
                  " in " + std::to_string(report.start) + "-" + std::to_string(report.tick));
    }

    // Continue once, after the step in which the chosen pass of a vamp was shown.
    bool TakeContinue()
    {
        if (!continueDue_)
            return false;
        // Cleared on reading, so one request gives one Continue.
        continueDue_ = false;
        continued_ = true;
        return true;
    }

    bool NoNextSong() const { return noNextSong_; }

    // The tick is that of the moment of printing, not of the event described; PrintAt is for a
    // caller that has the right tick at hand.
    void Print(const std::string& what) { PrintAt(player_.GetShowControl().GetTickIndex(), what); }
    void PrintAt(uint32_t tick, const std::string& what) { std::cout << "@" << tick << " " << what << "\n"; }

private:
    SteppingPlayer& player_;
    std::optional<long long> continueAtPass_;
    const bool printGui_;
    std::optional<std::pair<std::string, int>> lastStatus_;
    std::optional<bool> vampOn_;
    bool continueDue_ = false;
    // Never set back: a run asks for Continue at most once.
    bool continued_ = false;
    bool noNextSong_ = false;
};

} // namespace

int RunFlow(Arguments& args)
{
    const std::optional<std::string> continueOption = args.Option("--continue-at-pass");
    const std::optional<std::string> maxStepsOption = args.Option("--max-steps");
    const bool printGui = args.Flag("--gui");
    args.CheckNoneLeft(3);
    const std::string showDataPath = args.Positional(0, "file.showdata");
    const std::string logPath = args.Positional(1, "file.logdata");
    const std::string songNumber = args.Positional(2, "song");
    std::optional<long long> continueAtPass;
    if (continueOption)
        continueAtPass = ParseWholeNumber(*continueOption, "pass", 1);
    const long long maxSteps = maxStepsOption ? ParseWholeNumber(*maxStepsOption, "steps", 1) : kDefaultMaxSteps;

    const std::unique_ptr<HeadlessShow> show = OpenHeadless(showDataPath, logPath);
    SteppingPlayer& player = show->GetPlayer();
    FlowTrace trace(player, continueAtPass, printGui);
    // The observer calls the trace by reference, so the trace must outlive it. Both exist before
    // LoadSong, so events sent while loading can be traced too.
    const RecordingGuiObserver observer(
        [&trace](const RecordingGuiObserver::Event& event) { trace.OnGuiEvent(event); });
    const auto osc = std::make_shared<RecordingOscCallback>();
    player.LoadSong(songNumber);
    player.GetShowControl().SetOscCallback(osc);
    player.Play();

    // Counted from 1 so that the closing line includes the step that ended the song: --max-steps 3
    // allows three advances.
    for (long long steps = 1; steps <= maxSteps; ++steps) {
        const SteppingPlayer::Report report = player.Advance();
        trace.OnStep(report, osc->Take());
        show->GetFeed().Release();
        switch (report.outcome) {
        case SteppingPlayer::Report::Outcome::SongEnd:
            // By now the active song is already the next one, if there is one, so the tick comes
            // from the report and not from the show control, which Print would ask.
            trace.PrintAt(report.tick, "end");
            trace.PrintAt(report.tick, trace.NoNextSong()
                                           ? "no next song"
                                           : "next \"" + player.GetActiveSongNumberRef().Get() + "\"");
            std::cout << "steps " << steps << "\n";
            return 0;
        case SteppingPlayer::Report::Outcome::CaesuraStop:
            // The operator presses Play.
            trace.Print("resume");
            player.Play();
            break;
        default:
            break;
        }
        // Asked after the outcome is handled: at a caesura Play comes before Continue, and the
        // song's end drops a continue still due.
        if (trace.TakeContinue()) {
            trace.Print("continue");
            player.Continue();
        }
    }
    throw std::runtime_error("no end after " + std::to_string(maxSteps) + " steps");
}

} // namespace showtool
