/*
 * Wraps a page element as an event that carries the page as an int.
 */
#include "player_core/gui/PageNum.h"

namespace gui {

PageNum::PageNum(const TL::PageNum* element)
    : cmn::VellEvent(element->code(), element->tick(), 0), element_(element)
{
    SetIntValue_(static_cast<int>(element->page()));
}

} // namespace gui
