/*
 * Holds one event as a code, a tick range, an id and a value kept both as a number and as text.
 * The code decides how the other members are read: whether the end tick counts, and which value
 * the printed line shows. Equality ignores the code's meaning and compares the stored members.
 */
#include "vell_core/VellEvent.h"

#include "NumberText.h"
#include "vell_core/EditNameByVellEventCode.h"

#include <tuple>

namespace cmn {

VellEvent::VellEvent(unsigned char code, uint32_t start, uint32_t end, std::string eventId)
    : code_(code), start_(start), end_(end), eventId_(std::move(eventId))
{
}

bool VellEvent::IsPairedCode(unsigned char code)
{
    switch (code) {
    case '@':
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'L':
    case 'M':
        return true;
    default:
        return false;
    }
}

bool VellEvent::IsPairedEvent() const
{
    return IsPairedCode(code_);
}

uint32_t VellEvent::GetLengthTicks() const
{
    // An unpaired event has length 0 whatever its end tick holds. A paired one from 480 to 1920
    // gives 1440.
    return IsPairedEvent() ? end() - start() : 0;
}

void VellEvent::SetIntValue_(int value)
{
    // Number and text are set together because WriteString prints one or the other by code, and
    // operator== compares both.
    intValue_ = value;
    value_ = std::to_string(value);
}

void VellEvent::SetFloatValue_(float value)
{
    floatValue_ = value;
    value_ = vell_core_detail::GeneralText(value);
}

void VellEvent::WriteString(std::ostream& out) const
{
    const std::string name = codes::EditName(code_);
    // A code without an edit name is printed as "code " and its character, so the line still tells
    // which event it is.
    out << (name.empty() ? "code " + std::string(1, static_cast<char>(code_)) : name) << " " << start();
    if (IsPairedEvent())
        out << "-" << end();
    switch (code_) {
    case '@':
        out << " count=" << intValue_;
        break;
    case 'A':
        out << " count=" << intValue_;
        break;
    case 'C':
        out << " halfSteps=" << intValue_;
        break;
    case 'D':
        // The scale is printed from the stored text, not formatted again from the float.
        out << " scale=" << value_;
        break;
    case 'E':
        out << " text=\"" << value_ << "\"";
        break;
    case 'L':
        out << " value=" << intValue_;
        break;
    case 'N':
        out << " versionTarget=" << versionTarget_;
        break;
    case 'S':
        out << " message=\"" << osc_.Message() << "\" network=" << osc_.NetworkId();
        break;
    case 'Q':
    case 'R':
        out << " effect=" << sfx_.effectId() << " index=" << sfx_.effectIdIndex() << " name=\"" << sfx_.name()
            << "\" outputPath=" << sfx_.outputPath() << " volume=" << vell_core_detail::ShortestText(sfx_.volume())
            << " pan=" << vell_core_detail::ShortestText(sfx_.pan())
            << " reverb=" << vell_core_detail::ShortestText(sfx_.reverb()) << " repeats=" << sfx_.repeats()
            << " fadeIn=" << sfx_.fadeIn() << "ms fadeOut=" << sfx_.fadeOut() << "ms";
        break;
    case 'B':
    case 'M':
        break;
    default:
        // These codes have no case of their own and are not paired, so the end tick has not been
        // printed yet.
        out << " end=" << end() << " value=\"" << value_ << "\"";
        break;
    }
    if (!eventId_.empty())
        out << " id=" << eventId_;
    out << "\n";
}

bool operator==(const VellEvent& a, const VellEvent& b)
{
    return std::tie(a.code_, a.start_, a.end_, a.value_, a.intValue_, a.floatValue_, a.eventId_, a.versionTarget_,
                    a.osc_, a.sfx_) ==
        std::tie(b.code_, b.start_, b.end_, b.value_, b.intValue_, b.floatValue_, b.eventId_, b.versionTarget_, b.osc_,
                 b.sfx_);
}

} // namespace cmn
