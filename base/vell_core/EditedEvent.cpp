#include "EditedEvent.h"

#include "EditRules.h"
#include "vell_core/Click.h"
#include "vell_core/CopyVellEvent.h"
#include "vell_core/EditorError.h"
#include "vell_core/Marker.h"
#include "vell_core/Osc.h"
#include "vell_core/Repeat.h"
#include "vell_core/Sfx.h"
#include "vell_core/TempoScale.h"
#include "vell_core/Transpose.h"
#include "vell_core/Vamp.h"

namespace vell_core_detail {

std::unique_ptr<cmn::VellEvent> WithRange(const cmn::VellEvent& event, uint32_t start, uint32_t end, bool adjustLeft,
                                          bool adjustRight)
{
    std::unique_ptr<cmn::VellEvent> changed = CL::CopyVellEvent(event);
    if (!event.IsPairedEvent()) {
        changed->SetStart(start);
        return changed;
    }
    if (adjustLeft && !adjustRight) {
        changed->SetStart(start);
    } else if (adjustRight && !adjustLeft) {
        changed->SetEnd(end);
    } else {
        changed->SetStart(start);
        changed->SetEnd(end);
    }
    return changed;
}

std::unique_ptr<cmn::VellEvent> WithText(const cmn::VellEvent& event, const std::string& text)
{
    if (event.code() != CL::Marker::kCode)
        throw CL::EditorError(kNoSuchValue);
    return std::make_unique<CL::Marker>(event.start(), text, event.EventId());
}

std::unique_ptr<cmn::VellEvent> WithInt(const cmn::VellEvent& event, int value)
{
    switch (event.code()) {
    case CL::Vamp::kCode:
        return std::make_unique<CL::Vamp>(event.start(), event.end(), value, event.EventId());
    case CL::Repeat::kCode:
        return std::make_unique<CL::Repeat>(event.start(), event.end(), value, event.EventId());
    case CL::Transpose::kCode:
        return std::make_unique<CL::Transpose>(event.start(), event.end(), value, event.EventId());
    case CL::Click::kCode:
        return std::make_unique<CL::Click>(event.start(), event.end(), value, event.EventId());
    default:
        throw CL::EditorError(kNoSuchValue);
    }
}

std::unique_ptr<cmn::VellEvent> WithFloat(const cmn::VellEvent& event, double value)
{
    if (event.code() != CL::TempoScale::kCode)
        throw CL::EditorError(kNoSuchValue);
    return std::make_unique<CL::TempoScale>(event.start(), event.end(), static_cast<float>(value), event.EventId());
}

std::unique_ptr<cmn::VellEvent> WithOsc(const cmn::VellEvent& event, const CL::OscProperties& properties)
{
    if (event.code() != CL::Osc::kCode)
        throw CL::EditorError(kNoSuchValue);
    return std::make_unique<CL::Osc>(event.start(), properties, event.EventId());
}

std::unique_ptr<cmn::VellEvent> WithSfx(const cmn::VellEvent& event, const CL::SfxProperties& properties)
{
    if (event.code() != CL::Sfx::kCode && event.code() != CL::Sfx::kAmbientCode)
        throw CL::EditorError(kNoSuchValue);
    return std::make_unique<CL::Sfx>(event.start(), event.EventId(), properties,
                                     event.code() == CL::Sfx::kAmbientCode);
}

} // namespace vell_core_detail
