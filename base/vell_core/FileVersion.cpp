/*
 * Parses file versions of the form major.minor and compares them, each part being held in one
 * byte.
 */
#include "vell_core/FileVersion.h"

#include "DecimalNumber.h"

#include <limits>
#include <stdexcept>
#include <tuple>

namespace cmn {

FileVersion::FileVersion(uint8_t major, uint8_t minor) : major_(major), minor_(minor) {}

FileVersion::FileVersion(const std::string& text)
{
    constexpr unsigned kMax = std::numeric_limits<uint8_t>::max();
    const std::string_view whole(text);
    const size_t dot = whole.find('.');
    if (dot == std::string_view::npos)
        throw std::invalid_argument("File version \"" + text + "\" is not of the form major.minor");
    // The text is split at the first dot, so "2.10" gives "2" and "10". kMax is passed as the
    // limit because the casts below would cut off anything larger.
    const auto major = vell_core_detail::ParseDecimalNumber(whole.substr(0, dot), kMax);
    const auto minor = vell_core_detail::ParseDecimalNumber(whole.substr(dot + 1), kMax);
    if (!major || !minor)
        throw std::invalid_argument("File version \"" + text + "\" is not of the form major.minor with parts 0 to 255");
    major_ = static_cast<uint8_t>(*major);
    minor_ = static_cast<uint8_t>(*minor);
}

bool operator<(const FileVersion& a, const FileVersion& b)
{
    // The minor part matters only when the majors are equal, and parts compare as numbers: 2.9
    // comes before 2.10.
    return std::tie(a.major_, a.minor_) < std::tie(b.major_, b.minor_);
}

bool operator==(const FileVersion& a, const FileVersion& b)
{
    return a.major_ == b.major_ && a.minor_ == b.minor_;
}

} // namespace cmn
