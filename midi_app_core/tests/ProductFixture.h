#pragma once

#include "TempFolder.h"

#include "vell_tessaly/Tessaly2Interface.h"

#include "harness/RecordingGuiObserver.h"

#include "vell_midi/Recorder.h"
#include "vell_midi/VirtualMidiInput.h"

#include "sys/VirtualClock.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

inline const char* const kShowFolder = "fixtures/shows/midi-flow";

constexpr int64_t kMillisecond = 1000000;
constexpr int64_t kSecond = 1000 * kMillisecond;
// One MIDI clock at 120 quarter notes per minute, in nanoseconds.
constexpr double kClock = 60.0 * kSecond / (24 * 120);

// The product's interface with what only the product's own classes see.
class OpenShow : public vell::Tessaly2Interface {
public:
    using vell::Tessaly2Interface::Tessaly2Interface;
    using vell::TessalyInterface::GetMidiPlayer;
    using Interface::GetShowData;
};

// The MIDI destination of the recorder, which tests play to.
uint8_t RecorderIndex();
// The time of MIDI clock n after start.
int64_t ClockTime(int64_t start, int n);
// "<bytes in hex>", for example "91 3C 5A".
std::string Hex(const vell_midi::Recorder::Message& message);
bool IsNoteOn(const vell_midi::Recorder::Message& message);

// The show "midi-flow" (see MidiFlowFixture.h) opened as the program opens it, playing
// to the MIDI recorder on a virtual clock, with the virtual MIDI input, whose source
// "pad" is index 0, and a recording GUI observer. No song is loaded, and the metronome
// click is silent (level 0). The show is opened from a copy of its own, as closing it
// writes into its folder.
class ProductFixture : public ::testing::Test {
protected:
    explicit ProductFixture(const std::string& showFolder = kShowFolder);
    ~ProductFixture() override;

    OpenShow& Show() { return *show_; }
    MidiPlayer& Player();
    int64_t Now() const { return clock_.Now(); }
    // Moves virtual time on, letting the output play what falls due meanwhile.
    void Advance(int64_t nanoseconds);
    // The recorded messages since the last call.
    std::vector<vell_midi::Recorder::Message> TakeMessages();
    std::vector<RecordingGuiObserver::Event> TakeEvents() { return observer_.Take(); }
    // Waits until the GUI feed's playhead shows tick: the feed follows the output on a
    // thread of its own.
    void WaitForPlayhead(uint32_t tick);
    // A learned conduct beat on the pad, connected.
    void LearnConductBeat();
    void PressConductBeat();

    sys::VirtualClock clock_;
    TempFolder settings_;
    TempFolder showCopy_;
    std::string showFolder_;
    std::shared_ptr<vell_midi::VirtualMidiInput> input_ = std::make_shared<vell_midi::VirtualMidiInput>();
    std::shared_ptr<vell_midi::Recorder> recorder_;
    std::mutex playheadMutex_;
    std::condition_variable playheadChanged_;
    uint32_t playhead_ = 0;
    RecordingGuiObserver observer_;
    std::unique_ptr<OpenShow> show_;
};
