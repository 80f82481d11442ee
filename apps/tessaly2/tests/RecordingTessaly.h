/*
 * Puts a log in front of the mixer calls of the player interface: each override adds a line of
 * text to one shared list and then calls the base class, so the player still changes as usual. A
 * test acts, takes the list and compares it with the calls it expects, in order.
 */
#pragma once

// The product's player interface that records every mixer call, in order, before it
// passes it on. A pan call can be made to fail as an unknown track does.
#include "vell_tessaly/Tessaly2Interface.h"

#include "player_core/Player.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class RecordingTessaly : public vell::Tessaly2Interface {
public:
    using vell::Tessaly2Interface::Tessaly2Interface;
    using vell::TessalyInterface::GetPlayer;

    std::vector<std::string> calls;
    bool panThrows = false;

    // Returns the calls since the last Take and leaves the list empty, so each check sees only its
    // own step.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    void SetTrackVolume(uint16_t id, uint8_t volume) override
    {
        Record("SetTrackVolume", id, volume);
        TessalyInterface::SetTrackVolume(id, volume);
    }
    void SetTrackPan(uint16_t id, uint8_t pan) override
    {
        // Recorded before the throw, so a failing pan still shows in the list although the base
        // class is never called.
        Record("SetTrackPan", id, pan);
        if (panThrows)
            throw std::out_of_range("no track");
        TessalyInterface::SetTrackPan(id, pan);
    }
    void SetTrackProgramId(uint16_t id, uint8_t program) override
    {
        Record("SetTrackProgramId", id, program);
        TessalyInterface::SetTrackProgramId(id, program);
    }
    void SetTrackIsMuted(uint16_t id, bool muted) override
    {
        Record("SetTrackIsMuted", id, muted);
        TessalyInterface::SetTrackIsMuted(id, muted);
    }
    void SetTrackIsSoloed(uint16_t id, bool soloed) override
    {
        Record("SetTrackIsSoloed", id, soloed);
        TessalyInterface::SetTrackIsSoloed(id, soloed);
    }
    void SetTrackIsMutedByOtherSolo(uint16_t id, bool muted) override
    {
        Record("SetTrackIsMutedByOtherSolo", id, muted);
        TessalyInterface::SetTrackIsMutedByOtherSolo(id, muted);
    }
    void ResetMixerToDefaultSettings() override
    {
        calls.push_back("ResetMixerToDefaultSettings()");
        TessalyInterface::ResetMixerToDefaultSettings();
    }
    void SetClickVolume(uint8_t volume) override
    {
        calls.push_back("SetClickVolume(" + std::to_string(volume) + ")");
        TessalyInterface::SetClickVolume(volume);
    }

private:
    // The int parameter makes volumes print as numbers and flags as 1 or 0: muting track 3 gives
    // "SetTrackIsMuted(3,1)".
    void Record(const char* name, uint16_t id, int value)
    {
        calls.push_back(std::string(name) + "(" + std::to_string(id) + "," + std::to_string(value) + ")");
    }
};
