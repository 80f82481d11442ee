#include "kit/NumericStringCompare.h"

#include <cstring>

namespace kit {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t EndOfDigits(const std::string& text, size_t i)
{
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

size_t SkipZeros(const std::string& text, size_t i, size_t end)
{
    while (i < end && text[i] == '0')
        ++i;
    return i;
}

// Negative, zero or positive like strcmp, ignoring the leading zeros of numbers.
int CompareByValue(const std::string& a, const std::string& b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const size_t endA = EndOfDigits(a, i);
            const size_t endB = EndOfDigits(b, j);
            const size_t firstA = SkipZeros(a, i, endA);
            const size_t firstB = SkipZeros(b, j, endB);
            // Without leading zeros a longer run is the larger number; equal lengths
            // compare digit by digit, so no length ever overflows an integer.
            const size_t lengthA = endA - firstA;
            const size_t lengthB = endB - firstB;
            if (lengthA != lengthB)
                return lengthA < lengthB ? -1 : 1;
            const int digits = std::memcmp(a.data() + firstA, b.data() + firstB, lengthA);
            if (digits != 0)
                return digits;
            i = endA;
            j = endB;
            continue;
        }
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    const bool aEnded = i == a.size();
    const bool bEnded = j == b.size();
    if (aEnded && bEnded)
        return 0;
    return aEnded ? -1 : 1;
}

} // namespace

bool NumericStringCompare::operator()(const std::string& a, const std::string& b) const
{
    const int byValue = CompareByValue(a, b);
    if (byValue != 0)
        return byValue < 0;
    return a < b;
}

} // namespace kit
