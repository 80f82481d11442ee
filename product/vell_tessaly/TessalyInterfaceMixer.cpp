/*
 * Gives callers the mix and the click level through the interface. The track calls forward their
 * arguments unchanged to mixer_ and keep no state here. The click level takes another path: it is
 * held in clickVolume_ and passed to the player's MIDI output, not to the mixer. Saving stores the
 * mix either through the mixer's own Save or as a copy in a folder the caller names.
 */
#include "vell_tessaly/TessalyInterface.h"

namespace vell {

std::map<uint16_t, std::string> TessalyInterface::GetTrackNamesByTrackId()
{
    return mixer_->GetTrackNamesByTrackId();
}

bool TessalyInterface::GetTrackIsVocalTrack(uint16_t trackId)
{
    return mixer_->GetTrackIsVocalTrack(trackId);
}

bool TessalyInterface::GetTrackIsMuted(uint16_t trackId)
{
    return mixer_->GetTrackIsMuted(trackId);
}

bool TessalyInterface::GetTrackIsSoloed(uint16_t trackId)
{
    return mixer_->GetTrackIsSoloed(trackId);
}

uint8_t TessalyInterface::GetTrackVolume(uint16_t trackId)
{
    return mixer_->GetTrackVolume(trackId);
}

uint8_t TessalyInterface::GetTrackPan(uint16_t trackId)
{
    return mixer_->GetTrackPan(trackId);
}

uint8_t TessalyInterface::GetTrackProgramId(uint16_t trackId)
{
    return mixer_->GetTrackProgramId(trackId);
}

void TessalyInterface::SetTrackVolume(uint16_t trackId, uint8_t volume)
{
    mixer_->SetTrackVolume(trackId, volume);
}

void TessalyInterface::SetTrackPan(uint16_t trackId, uint8_t pan)
{
    mixer_->SetTrackPan(trackId, pan);
}

void TessalyInterface::SetTrackProgramId(uint16_t trackId, uint8_t programId)
{
    mixer_->SetTrackProgramId(trackId, programId);
}

void TessalyInterface::SetTrackIsMuted(uint16_t trackId, bool muted)
{
    mixer_->SetTrackIsMuted(trackId, muted);
}

void TessalyInterface::SetTrackIsSoloed(uint16_t trackId, bool soloed)
{
    mixer_->SetTrackIsSoloed(trackId, soloed);
}

void TessalyInterface::SetTrackIsMutedByOtherSolo(uint16_t trackId, bool muted)
{
    mixer_->SetTrackIsMutedByOtherSolo(trackId, muted);
}

void TessalyInterface::ResetMixerToDefaultSettings()
{
    mixer_->ResetToDefaultSettings();
}

// The level is stored before the shutdown check, so it is remembered even when the output is no
// longer touched: SetClickVolume(53) after Shutdown leaves clickVolume_ at 53 and sends nothing.
void TessalyInterface::SetClickVolume(uint8_t volume)
{
    clickVolume_ = volume;
    if (!player_->HasShutDown())
        player_->GetMidiOutput().SetClickVolume(volume);
}

// Reads the stored copy rather than asking the output, so it also answers after shutdown.
uint8_t TessalyInterface::GetClickVolume()
{
    return clickVolume_;
}

void TessalyInterface::SaveMixerSettings()
{
    mixer_->Save();
}

std::string TessalyInterface::SaveMixerSettingsCopy(const std::string& folder)
{
    return mixer_->SaveCopy(folder);
}

} // namespace vell
