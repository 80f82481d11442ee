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

bool NumberConvertingHandler::RawNumber(const char* text, rapidjson::SizeType length, bool)
{
    const char* end = text + length;
    const bool minus = *text == '-';
    const char* digits = minus ? text + 1 : text;
    bool whole = true;
    for (const char* c = digits; c != end; ++c)
        whole = whole && *c >= '0' && *c <= '9';

    // The kinds RapidJSON gives whole numbers: the narrowest of unsigned and signed
    // 32 and 64 bits that holds them, else a double.
    uint64_t magnitude = 0;
    if (whole && Magnitude(digits, end, magnitude)) {
        constexpr uint64_t kInt32Magnitude = uint64_t{1} << 31;
        constexpr uint64_t kInt64Magnitude = uint64_t{1} << 63;
        if (!minus && magnitude <= std::numeric_limits<uint32_t>::max())
            return Uint(static_cast<unsigned>(magnitude));
        if (!minus)
            return Uint64(magnitude);
        if (magnitude <= kInt32Magnitude)
            return Int(static_cast<int>(-static_cast<int64_t>(magnitude)));
        if (magnitude < kInt64Magnitude)
            return Int64(-static_cast<int64_t>(magnitude));
        if (magnitude == kInt64Magnitude)
            return Int64(std::numeric_limits<int64_t>::min());
    }
    // The reader ends the text with a NUL; the C library rounds correctly, below the
    // doubles to zero or a subnormal, beyond them to infinity.
    const double value = strtod_l(text, nullptr, CLocale());
    if (std::isinf(value)) {
        tooBig_ = true;
        return false;
    }
    return Double(value);
}

} // namespace vell_core_detail
