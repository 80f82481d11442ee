#pragma once

#include "vell_core/PageNum.h"
#include "vell_core/VellEvent.h"

namespace gui {

// A score page of the timeline as an event for display: tick, code and the page
// number as int_value. The element is not owned and must outlive the record.
class PageNum : public cmn::VellEvent {
public:
    explicit PageNum(const TL::PageNum* element);

private:
    const TL::PageNum* element_;
};

} // namespace gui
