#include "NumberConvertingHandler.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace vell_core_detail {
namespace {

// The program's locale may use another decimal point; JSON always uses '.'.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The digits as a magnitude; false when it does not fit 64 bits.
bool Magnitude(const char* digits, const char* end, uint64_t& magnitude)
{
    magnitude = 0;
    for (const char* digit = digits; digit != end; ++digit) {
        const auto value = static_cast<uint64_t>(*digit - '0');
        if (magnitude > (std::numeric_limits<uint64_t>::max() - value) / 10)
            return false;
        magnitude = magnitude * 10 + value;
    }
    return true;
}

} // namespace

ConvertedNumber ConvertNumber(const char* text, rapidjson::SizeType length)
{
    const char* end = text + length;
    const bool minus = *text == '-';
    const char* digits = minus ? text + 1 : text;
    bool whole = true;
    for (const char* c = digits; c != end; ++c)
        whole = whole && *c >= '0' && *c <= '9';

    ConvertedNumber number;
    uint64_t magnitude = 0;
    if (whole && Magnitude(digits, end, magnitude)) {
        constexpr uint64_t kInt32Magnitude = uint64_t{1} << 31;
        constexpr uint64_t kInt64Magnitude = uint64_t{1} << 63;
        number.magnitude = magnitude;
        if (!minus) {
            number.kind = magnitude <= std::numeric_limits<uint32_t>::max() ? ConvertedNumber::Kind::Uint
                                                                            : ConvertedNumber::Kind::Uint64;
            return number;
        }
        if (magnitude <= kInt64Magnitude) {
            number.kind = magnitude <= kInt32Magnitude ? ConvertedNumber::Kind::Int : ConvertedNumber::Kind::Int64;
            number.integer = magnitude == kInt64Magnitude ? std::numeric_limits<int64_t>::min()
                                                          : -static_cast<int64_t>(magnitude);
            return number;
        }
    }
    // The reader ends the text with a NUL; the C library rounds correctly, below the
    // doubles to zero or a subnormal, beyond them to infinity.
    number.real = strtod_l(text, nullptr, CLocale());
    number.kind = std::isinf(number.real) ? ConvertedNumber::Kind::TooBig : ConvertedNumber::Kind::Double;
    return number;
}

} // namespace vell_core_detail
