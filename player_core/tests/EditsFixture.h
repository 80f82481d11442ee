#pragma once

#include "TempFolder.h"

#include "harness/HeadlessInterface.h"

#include "vell_midi/VirtualMidiInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

// The facade over a copy of the fixture show "edits" (songs "1", "2" and "10", change
// log version 1.2 with edits of every kind), so that a test may write into the folder.
class EditsFixture : public ::testing::Test {
protected:
    EditsFixture()
    {
        vell_midi::SetMidiInputBackend(std::make_shared<vell_midi::VirtualMidiInput>());
        std::filesystem::copy(VELL_PLAYER_FIXTURES "/shows/edits", show_.Path(),
                              std::filesystem::copy_options::recursive);
        facade_ = std::make_unique<HeadlessInterface>(show_.Path().string(), settings_.Path().string());
    }

    SteppingPlayer& Player() { return facade_->GetSteppingPlayer(); }
    // The names in the show folder, temporary files included.
    std::set<std::string> Listing() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(show_.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempFolder settings_;
    TempFolder show_;
    std::unique_ptr<HeadlessInterface> facade_;
};
