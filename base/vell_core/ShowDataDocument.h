#pragma once

#include "vell_core/BarsBeats.h"
#include "vell_core/JsonDocument.h"
#include "vell_core/TimelineSequence.h"

#include <cstddef>
#include <map>
#include <string>

namespace vell_core_detail {

// A show-data file parsed with the written bars and beats of each song
// ("songs[i].timeline.barsBeats") set aside as timeline entries while the parser goes,
// the tree holding an empty array in their place: a show has hundreds of thousands of
// them, and as tree values each costs many times its entry. Only the usual shape is set
// aside: one "songs", "timeline" and "barsBeats" on the way, each entry an object with
// a whole-number "tick" of 32 bits, a string "bar" and a whole-number "beat" from 1 to
// the greatest int32, each once and nothing else.
// Any other text is refused whole, for JsonDocument to read and name its fault; but more
// than TL::kMaxBarsBeats of them in a song or TL::kMaxShowBarsBeats in all are refused
// here, as soon as the entry beyond the limit is read, naming the song's member.
class ShowDataDocument {
public:
    // Throws std::runtime_error when the file cannot be read or its text is not JSON or
    // not of the shape above, ShowDataRefusal when it holds too many bars and beats.
    // source names the file in refusals.
    ShowDataDocument(const std::string& path, std::string source);

    const vell::JsonDocument& Document() const { return document_; }
    // The entries set aside for songs[song], for its reader to take; null when there
    // are none (its timeline's "barsBeats", if any, is then in the tree).
    TL::TimelineSequence<TL::BarsBeats>* BarsBeats(size_t song);

private:
    vell::JsonDocument document_;
    std::map<size_t, TL::TimelineSequence<TL::BarsBeats>> barsBeats_;
};

} // namespace vell_core_detail
