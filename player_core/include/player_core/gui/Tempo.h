#pragma once

#include "vell_core/Meter.h"
#include "vell_core/Tempo.h"
#include "vell_core/VellEvent.h"

namespace gui {

// A tempo of the timeline with the meter in force, as an event for display: tick, code
// and the text "<tempo> <meter>" ("120 4/4"; the tempo alone without a meter). The
// elements are not owned and must outlive the record.
class Tempo : public cmn::VellEvent {
public:
    explicit Tempo(const TL::Tempo* element, const TL::Meter* meter = nullptr);

    // Sets the meter in force and the text with it.
    void meter(const TL::Meter* meter);

private:
    const TL::Tempo* element_;
    const TL::Meter* meter_;
};

} // namespace gui
