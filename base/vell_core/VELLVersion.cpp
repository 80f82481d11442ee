/*
 * Keeps a version as a major and a minor number, each within uint16_t, and converts it to and from
 * text such as "3.12". The text is split at its first dot, and both parts must parse before either
 * member changes.
 */
#include "vell_core/VELLVersion.h"

#include "DecimalNumber.h"
#include "vell_core/ChangeLogVersionError.h"

#include <limits>
#include <tuple>

namespace cmn {

VELLVersion::VELLVersion(uint16_t major, uint16_t minor) : major_(major), minor_(minor) {}

void VELLVersion::SetWithString(const std::string& text)
{
    constexpr unsigned kMax = std::numeric_limits<uint16_t>::max();
    const std::string_view whole(text);
    const size_t dot = whole.find('.');
    const auto major = vell_core_detail::ParseDecimalNumber(whole.substr(0, dot), kMax);
    // A text without a dot is a bare major number, so "4" reads as 4.0.
    const auto minor = dot == std::string_view::npos
        ? std::optional<unsigned>(0)
        : vell_core_detail::ParseDecimalNumber(whole.substr(dot + 1), kMax);
    if (!major || !minor)
        throw CL::ChangeLogVersionError("Change log version \"" + text + "\" cannot be read");
    major_ = static_cast<uint16_t>(*major);
    minor_ = static_cast<uint16_t>(*minor);
}

std::string VELLVersion::GetAsString() const
{
    return std::to_string(major_) + "." + std::to_string(minor_);
}

bool operator<(const VELLVersion& a, const VELLVersion& b)
{
    // The parts compare as numbers, major first, so 2.9 comes before 2.10 although its text sorts
    // after it.
    return std::tie(a.major_, a.minor_) < std::tie(b.major_, b.minor_);
}

bool operator==(const VELLVersion& a, const VELLVersion& b)
{
    return a.major_ == b.major_ && a.minor_ == b.minor_;
}

} // namespace cmn
