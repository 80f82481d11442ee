/*
 * Keeps its own copy of a run of bytes and orders such runs byte by byte.
 */
#include "vell_core/DataVector.h"

#include <algorithm>
#include <stdexcept>

namespace vell::core {

DataVector::DataVector(const void* data, size_t length)
{
    // Tested before the pointer, so null with length 0 makes an empty vector.
    if (length == 0)
        return;
    if (data == nullptr)
        throw std::invalid_argument("DataVector: null data with a non-zero length");
    const auto* bytes = static_cast<const uint8_t*>(data);
    bytes_.assign(bytes, bytes + length);
}

const uint8_t* DataVector::data() const
{
    return bytes_.data();
}

size_t DataVector::size() const
{
    return bytes_.size();
}

bool DataVector::operator<(const DataVector& other) const
{
    // Bytes compare as unsigned and a prefix sorts first: {1, 2} comes before {1, 2, 0}, and 0x7F
    // before 0x80.
    return std::lexicographical_compare(bytes_.begin(), bytes_.end(), other.bytes_.begin(), other.bytes_.end());
}

} // namespace vell::core
