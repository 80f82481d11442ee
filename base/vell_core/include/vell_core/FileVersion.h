#pragma once

#include <cstdint>
#include <string>

namespace cmn {

// A version read from a file name: major and minor of 0 to 255, ordered by major,
// then minor.
class FileVersion {
public:
    FileVersion() = default;
    FileVersion(uint8_t major, uint8_t minor);
    // Reads "M.m" (decimal digits only); any other text throws std::invalid_argument
    // naming the text.
    explicit FileVersion(const std::string& text);

    uint8_t GetMajor() const { return major_; }
    uint8_t GetMinor() const { return minor_; }

    friend bool operator<(const FileVersion& a, const FileVersion& b);
    friend bool operator==(const FileVersion& a, const FileVersion& b);
    friend bool operator!=(const FileVersion& a, const FileVersion& b) { return !(a == b); }
    friend bool operator>(const FileVersion& a, const FileVersion& b) { return b < a; }
    friend bool operator<=(const FileVersion& a, const FileVersion& b) { return !(b < a); }
    friend bool operator>=(const FileVersion& a, const FileVersion& b) { return !(a < b); }

private:
    uint8_t major_ = 0;
    uint8_t minor_ = 0;
};

} // namespace cmn
