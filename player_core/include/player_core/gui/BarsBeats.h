#pragma once

#include "vell_core/BarsBeats.h"
#include "vell_core/VellEvent.h"

namespace gui {

// A bar and beat of the timeline as an event for display: tick, code and its text.
// The element is not owned and must outlive the record.
class BarsBeats : public cmn::VellEvent {
public:
    explicit BarsBeats(const TL::BarsBeats* element);

private:
    const TL::BarsBeats* element_;
};

} // namespace gui
