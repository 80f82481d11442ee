#pragma once

#include "vell_core/Caesura.h"
#include "vell_core/Click.h"
#include "vell_core/Cut.h"
#include "vell_core/EventSequence.h"
#include "vell_core/Fermata.h"
#include "vell_core/Marker.h"
#include "vell_core/Osc.h"
#include "vell_core/Repeat.h"
#include "vell_core/Sfx.h"
#include "vell_core/TempoScale.h"
#include "vell_core/Transpose.h"
#include "vell_core/Vamp.h"
#include "vell_core/VolumePoint.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CL {

// What the change log holds for one song: its attacca state, its volume points and
// its events by kind.
class SongLog {
public:
    static constexpr uint8_t kPlain = 0;
    static constexpr uint8_t kAttacca = 1;
    static constexpr uint8_t kSkip = 2;

    explicit SongLog(std::string songNumber);

    const std::string& GetSongNumber() const { return songNumber_; }
    // kPlain (played when cued), kAttacca (runs on into the next song) or kSkip.
    uint8_t GetAttacca() const { return attacca_; }
    // A state above kSkip throws std::invalid_argument.
    void SetAttacca(uint8_t state);

    // Ascending by tick; equal ticks allowed (a step).
    const std::vector<VolumePoint>& GetVolumePoints() const { return volumePoints_; }
    // Points out of order or with a negative gain throw std::invalid_argument.
    void SetVolumePoints(std::vector<VolumePoint> points);

    const EventSequence<Vamp>& GetVamps() const { return vamps_; }
    const EventSequence<Repeat>& GetRepeats() const { return repeats_; }
    const EventSequence<Cut>& GetCuts() const { return cuts_; }
    const EventSequence<Transpose>& GetTranspositions() const { return transpositions_; }
    const EventSequence<TempoScale>& GetTempoScales() const { return tempoScales_; }
    const EventSequence<Marker>& GetMarkers() const { return markers_; }
    const EventSequence<Click>& GetClicks() const { return clicks_; }
    const EventSequence<Fermata>& GetFermatas() const { return fermatas_; }
    const EventSequence<Caesura>& GetCaesuras() const { return caesuras_; }
    const EventSequence<Osc>& GetOscs() const { return oscs_; }
    const EventSequence<Sfx>& GetSfxs() const { return sfxs_; }
    // The caesuras this product plays, in tick order: without those that only the
    // other product plays. The pointers stay valid as long as the caesuras stay.
    std::vector<const Caesura*> GetDisplayCaesurasRef() const;
    EventSequence<Vamp>& GetVamps() { return vamps_; }
    EventSequence<Repeat>& GetRepeats() { return repeats_; }
    EventSequence<Cut>& GetCuts() { return cuts_; }
    EventSequence<Transpose>& GetTranspositions() { return transpositions_; }
    EventSequence<TempoScale>& GetTempoScales() { return tempoScales_; }
    EventSequence<Marker>& GetMarkers() { return markers_; }
    EventSequence<Click>& GetClicks() { return clicks_; }
    EventSequence<Fermata>& GetFermatas() { return fermatas_; }
    EventSequence<Caesura>& GetCaesuras() { return caesuras_; }
    EventSequence<Osc>& GetOscs() { return oscs_; }
    EventSequence<Sfx>& GetSfxs() { return sfxs_; }

    // Stores a copy of the event, as an object of the class of its code, in order
    // in the sequence of its kind, and returns it. An unknown code throws
    // std::invalid_argument.
    cmn::VellEvent& Add(const cmn::VellEvent& event);
    // Removes the event stored at that address; false when this log does not hold it.
    bool Remove(const cmn::VellEvent* event);

private:
    std::string songNumber_;
    uint8_t attacca_ = kPlain;
    std::vector<VolumePoint> volumePoints_;
    EventSequence<Vamp> vamps_;
    EventSequence<Repeat> repeats_;
    EventSequence<Cut> cuts_;
    EventSequence<Transpose> transpositions_;
    EventSequence<TempoScale> tempoScales_;
    EventSequence<Marker> markers_;
    EventSequence<Click> clicks_;
    EventSequence<Fermata> fermatas_;
    EventSequence<Caesura> caesuras_;
    EventSequence<Osc> oscs_;
    EventSequence<Sfx> sfxs_;
};

} // namespace CL
