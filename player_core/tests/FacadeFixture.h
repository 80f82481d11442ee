#pragma once

#include "TestShow.h"

#include "harness/HeadlessInterface.h"

#include "vell_midi/VirtualMidiInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A facade over a TestShow, with a settings folder of its own and the virtual MIDI
// input, whose source "pad" is index 0.
class FacadeFixture : public ::testing::Test {
protected:
    explicit FacadeFixture(std::vector<TestShow::Song> songs = {TestShow::Song{"1", 0, 23040}})
        : show_(std::move(songs))
    {
        input_->AddSource("pad");
        vell_midi::SetMidiInputBackend(input_);
    }

    HeadlessInterface& Open(HeadlessInterface::RemoteCommands commands = HeadlessInterface::RemoteCommands::Enabled)
    {
        facade_ = std::make_unique<HeadlessInterface>(show_.Write(), settings_.Path().string(), commands);
        return *facade_;
    }
    SteppingPlayer& Player() { return facade_->GetSteppingPlayer(); }
    // A learned note-on of channel 0 arriving from the pad.
    void PressPad(uint8_t note) { input_->Inject("pad", {0x90, note, 100}); }

    std::shared_ptr<vell_midi::VirtualMidiInput> input_ = std::make_shared<vell_midi::VirtualMidiInput>();
    TempFolder settings_;
    TestShow show_;
    std::unique_ptr<HeadlessInterface> facade_;
};
