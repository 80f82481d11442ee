/*
 * Opens a private copy of a show with its surroundings replaced: the clock, the MIDI input and the
 * MIDI destination are set before the show is constructed. Time then moves only through Advance,
 * and what the show sends collects in the recorder until TakeMessages empties it. Playhead events
 * go from the observer's callback to WaitForPlayhead through a value guarded by a mutex.
 */
#include "ProductFixture.h"

#include "midi_app_core/MidiPlayer.h"

#include "vell_midi/Destinations.h"
#include "vell_midi/MidiCommandTables.h"
#include "vell_midi/MidiInputBackend.h"
#include "vell_midi/TimeSource.h"

#include "sys/SteadyTimeSource.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr uint8_t kConductBeatNote = 62;

} // namespace

uint8_t RecorderIndex()
{
    for (const vell_midi::MidiEndPoint& destination : vell_midi::Destinations::List()) {
        if (destination.id == "recorder")
            return destination.index;
    }
    throw std::runtime_error("no recorder among the MIDI destinations");
}

int64_t ClockTime(int64_t start, int n)
{
    // Rounds once, from the start, so that errors do not add up: three clocks of 20833333.33 ns
    // give 62500000, where adding rounded clocks would give 62499999.
    return start + std::llround(n * kClock);
}

std::string Hex(const vell_midi::Recorder::Message& message)
{
    std::string text;
    for (uint8_t byte : message.bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%s%02X", text.empty() ? "" : " ", byte);
        text += hex;
    }
    return text;
}

bool IsNoteOn(const vell_midi::Recorder::Message& message)
{
    // The mask ignores the channel. A note-on with velocity 0 means note-off in MIDI, so it does
    // not count.
    return message.bytes.size() == 3 && (message.bytes[0] & 0xF0) == 0x90 && message.bytes[2] > 0;
}

ProductFixture::ProductFixture(const std::string& showFolder)
    : observer_([this](const RecordingGuiObserver::Event& event) {
          if (event.kind != notify::GuiEventKind::Playhead)
              return;
          {
              std::lock_guard<std::mutex> lock(playheadMutex_);
              playhead_ = static_cast<uint32_t>(event.value);
          }
          playheadChanged_.notify_all();
      })
{
    vell_midi::SetTimeSource(clock_);
    input_->AddSource("pad");
    vell_midi::SetMidiInputBackend(input_);
    vell_midi::Destinations::EnableRecorder();
    recorder_ = vell_midi::Destinations::GetRecorder();
    recorder_->Clear();
    vell::TessalyInterface::SetMidiDestinationIndex(RecorderIndex());
    showFolder_ = showCopy_ / "show";
    std::filesystem::copy(showFolder, showFolder_, std::filesystem::copy_options::recursive);
    show_ = std::make_unique<OpenShow>(showFolder_, settings_.Path().string(), nullptr);
    // The tests here hear the song alone: at level 0 the click sends nothing to a port.
    show_->SetClickVolume(0);
}

ProductFixture::~ProductFixture()
{
    // The show goes while its clock is still the time source. The real clock must be back before
    // the body ends, as clock_ is destroyed right after it.
    show_.reset();
    vell_midi::SetTimeSource(sys::SteadyTimeSource::Instance());
}

MidiPlayer& ProductFixture::Player()
{
    return show_->GetMidiPlayer();
}

void ProductFixture::Advance(int64_t nanoseconds)
{
    clock_.AdvanceTo(clock_.Now() + nanoseconds);
}

std::vector<vell_midi::Recorder::Message> ProductFixture::TakeMessages()
{
    std::vector<vell_midi::Recorder::Message> messages = recorder_->GetMessages();
    recorder_->Clear();
    return messages;
}

void ProductFixture::WaitForPlayhead(uint32_t tick)
{
    std::unique_lock<std::mutex> lock(playheadMutex_);
    // Waits in real time for exactly this tick, so it should be one where the playhead rests: one
    // merely passed can be gone before the waiter wakes. A timeout ends this function but not the
    // calling test.
    ASSERT_TRUE(playheadChanged_.wait_for(lock, std::chrono::seconds(20), [&] { return playhead_ == tick; }))
        << "the GUI feed shows " << playhead_ << ", not " << tick;
}

void ProductFixture::LearnConductBeat()
{
    show_->SetMidiCommand(midi_commands::kConductBeat, 0x90, 0, kConductBeatNote);
    show_->SetMidiSource(0);
}

void ProductFixture::PressConductBeat()
{
    input_->Inject("pad", {0x90, kConductBeatNote, 100});
}
