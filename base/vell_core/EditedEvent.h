#pragma once

#include "vell_core/OscProperties.h"
#include "vell_core/SfxProperties.h"
#include "vell_core/VellEvent.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vell_core_detail {

// Copies of an event, each of its own kind's class, with one of its values changed. A
// kind without that value throws CL::EditorError kNoSuchValue.

// A paired event takes (start, its end) when only adjustLeft is set, (its start, end)
// when only adjustRight is set, else (start, end); a point event takes start and keeps
// its end 0.
std::unique_ptr<cmn::VellEvent> WithRange(const cmn::VellEvent& event, uint32_t start, uint32_t end, bool adjustLeft,
                                          bool adjustRight);
// A marker's text.
std::unique_ptr<cmn::VellEvent> WithText(const cmn::VellEvent& event, const std::string& text);
// A vamp's or repeat's count, a transposition's half steps, a click's value.
std::unique_ptr<cmn::VellEvent> WithInt(const cmn::VellEvent& event, int value);
// A tempo scale's factor.
std::unique_ptr<cmn::VellEvent> WithFloat(const cmn::VellEvent& event, double value);
std::unique_ptr<cmn::VellEvent> WithOsc(const cmn::VellEvent& event, const CL::OscProperties& properties);
std::unique_ptr<cmn::VellEvent> WithSfx(const cmn::VellEvent& event, const CL::SfxProperties& properties);

} // namespace vell_core_detail
