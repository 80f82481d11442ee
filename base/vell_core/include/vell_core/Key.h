#pragma once

#include <cstdint>
#include <string>

namespace TL {

// A key signature: sharps (negative for flats, -7 to 7) and major or minor.
class Key {
public:
    Key() = default;
    Key(uint32_t tick, int sharps, bool minor) : tick_(tick), sharps_(sharps), minor_(minor) {}

    uint32_t tick() const { return tick_; }
    int sharps() const { return sharps_; }
    bool minor() const { return minor_; }
    unsigned char code() const { return 'k'; }
    // The key's name: "C", "Bb", "F#m", "Ebm"; empty outside -7..7.
    std::string as_string() const;

    friend bool operator==(const Key& a, const Key& b)
    {
        return a.tick_ == b.tick_ && a.sharps_ == b.sharps_ && a.minor_ == b.minor_;
    }
    friend bool operator!=(const Key& a, const Key& b) { return !(a == b); }

private:
    uint32_t tick_ = 0;
    int sharps_ = 0;
    bool minor_ = false;
};

} // namespace TL
