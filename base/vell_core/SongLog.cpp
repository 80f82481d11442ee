/*
 * Keeps a song's events in one sequence for each kind, beside its attacca state and volume points.
 * Add picks the sequence by the event's code and stores a typed copy there, while Remove tries the
 * sequences in turn. The setters check their values before they store them, so a throw leaves the
 * old ones in place.
 */
#include "vell_core/SongLog.h"

#include "vell_core/CaesuraVersionTarget.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace CL {
namespace {

template <typename T>
cmn::VellEvent& InsertCopy(EventSequence<T>& sequence, const cmn::VellEvent& event)
{
    // The T is built before Insert runs, so a constructor that throws leaves the sequence as it
    // was.
    return sequence.Insert(std::make_unique<T>(event));
}

} // namespace

SongLog::SongLog(std::string songNumber) : songNumber_(std::move(songNumber)) {}

void SongLog::SetAttacca(uint8_t state)
{
    // The state is unsigned, so the upper bound is the only one to check.
    if (state > kSkip)
        throw std::invalid_argument("attacca state " + std::to_string(state) + " is not 0, 1 or 2");
    attacca_ = state;
}

void SongLog::SetVolumePoints(std::vector<VolumePoint> points)
{
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].gain < 0.0)
            throw std::invalid_argument("a volume point has a negative gain");
        // Equal ticks pass: points at 0, 480, 480 are accepted, while 480, 240 throws.
        if (i > 0 && points[i].tick < points[i - 1].tick)
            throw std::invalid_argument("volume points are out of order");
    }
    volumePoints_ = std::move(points);
}

cmn::VellEvent& SongLog::Add(const cmn::VellEvent& event)
{
    switch (event.code()) {
    case Vamp::kCode:
        return InsertCopy(vamps_, event);
    case Repeat::kCode:
        return InsertCopy(repeats_, event);
    case Cut::kCode:
        return InsertCopy(cuts_, event);
    case Transpose::kCode:
        return InsertCopy(transpositions_, event);
    case TempoScale::kCode:
        return InsertCopy(tempoScales_, event);
    case Marker::kCode:
        return InsertCopy(markers_, event);
    case Click::kCode:
        return InsertCopy(clicks_, event);
    case Fermata::kCode:
        return InsertCopy(fermatas_, event);
    case Caesura::kCode:
        return InsertCopy(caesuras_, event);
    case Osc::kCode:
        return InsertCopy(oscs_, event);
    // Plain and ambient effects share one sequence.
    case Sfx::kCode:
    case Sfx::kAmbientCode:
        return InsertCopy(sfxs_, event);
    default:
        throw std::invalid_argument(std::string("a song log keeps no event of code '") +
                                    static_cast<char>(event.code()) + "'");
    }
}

// The pointers lead to the log's own caesuras, so they must not be used once those are removed.
std::vector<const Caesura*> SongLog::GetDisplayCaesurasRef() const
{
    const uint32_t ignored = GetCaesuraIgnoredVersionTarget();
    std::vector<const Caesura*> shown;
    for (const Caesura& caesura : caesuras_)
        if (caesura.VersionTarget() != ignored)
            shown.push_back(&caesura);
    return shown;
}

bool SongLog::Remove(const cmn::VellEvent* event)
{
    // Stops at the first sequence that reports a removal; false means that none did.
    return vamps_.Remove(event) || repeats_.Remove(event) || cuts_.Remove(event) || transpositions_.Remove(event) ||
        tempoScales_.Remove(event) || markers_.Remove(event) || clicks_.Remove(event) || fermatas_.Remove(event) ||
        caesuras_.Remove(event) || oscs_.Remove(event) || sfxs_.Remove(event);
}

} // namespace CL
