#pragma once

#include "vell_core/Key.h"
#include "vell_core/VellEvent.h"

namespace gui {

// A key of the timeline as an event for display: tick, code and the key's name.
// The element is not owned and must outlive the record.
class Key : public cmn::VellEvent {
public:
    explicit Key(const TL::Key* element);

private:
    const TL::Key* element_;
};

} // namespace gui
