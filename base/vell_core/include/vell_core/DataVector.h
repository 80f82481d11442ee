#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vell::core {

// A byte buffer that owns a copy of the bytes it was built from.
class DataVector {
public:
    DataVector() = default;
    // Copies length bytes from data; a null data pointer is allowed only with length 0.
    DataVector(const void* data, size_t length);

    const uint8_t* data() const;
    size_t size() const;

    // Byte-wise as unsigned values, lexicographically: a proper prefix is less.
    bool operator<(const DataVector& other) const;

private:
    std::vector<uint8_t> bytes_;
};

} // namespace vell::core
