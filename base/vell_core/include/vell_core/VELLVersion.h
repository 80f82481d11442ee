#pragma once

#include <cstdint>
#include <string>

namespace cmn {

// A change-log version: major and minor, ordered by major, then minor.
class VELLVersion {
public:
    VELLVersion() = default;
    VELLVersion(uint16_t major, uint16_t minor);

    // Reads "M" (meaning M.0) or "M.m": decimal digits only, each part at most 65535.
    // Anything else throws CL::ChangeLogVersionError naming the text and leaves the
    // version as it was.
    void SetWithString(const std::string& text);
    // "M.m", which SetWithString reads back to the same version.
    std::string GetAsString() const;

    uint16_t GetMajor() const { return major_; }
    uint16_t GetMinor() const { return minor_; }
    void SetMajor(uint16_t major) { major_ = major; }
    void SetMinor(uint16_t minor) { minor_ = minor; }

    friend bool operator<(const VELLVersion& a, const VELLVersion& b);
    friend bool operator==(const VELLVersion& a, const VELLVersion& b);
    friend bool operator!=(const VELLVersion& a, const VELLVersion& b) { return !(a == b); }
    friend bool operator>(const VELLVersion& a, const VELLVersion& b) { return b < a; }
    friend bool operator<=(const VELLVersion& a, const VELLVersion& b) { return !(b < a); }
    friend bool operator>=(const VELLVersion& a, const VELLVersion& b) { return !(a < b); }

private:
    uint16_t major_ = 0;
    uint16_t minor_ = 0;
};

} // namespace cmn
