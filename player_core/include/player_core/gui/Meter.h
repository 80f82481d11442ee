#pragma once

#include "vell_core/Meter.h"
#include "vell_core/VellEvent.h"

namespace gui {

// A meter of the timeline as an event for display: tick, code and its text ("6/8").
// The element is not owned and must outlive the record.
class Meter : public cmn::VellEvent {
public:
    explicit Meter(const TL::Meter* element);

    const TL::Meter* get_wrapped() const { return element_; }

private:
    const TL::Meter* element_;
};

} // namespace gui
