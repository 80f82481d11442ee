#pragma once

#include <QMetaType>

#include <string>

namespace vell::osc {

// Whether the program listens for OSC commands and on which UDP port, kept per user in
// a small JSON file. A plain value; it also travels by value in signals.
class OscSettings {
public:
    static constexpr int kDefaultListenPort = 55037;

    OscSettings() = default;
    OscSettings(bool enabled, int port) : oscEnabled(enabled), oscListenPort(port) {}

    // Takes both fields from the file when it is of version "1.0"; otherwise leaves them.
    // A port outside 1-65535 is not taken over: the old one stays, with a line on
    // standard error. A file that cannot be opened gives a Qt warning.
    void Read(const std::string& path);
    // Writes the file atomically, creating its folder when missing. A file that cannot
    // be written throws std::runtime_error naming the path and the reason.
    void Save(const std::string& path) const;

    bool oscEnabled = true;
    int oscListenPort = kDefaultListenPort;
};

} // namespace vell::osc

Q_DECLARE_METATYPE(vell::osc::OscSettings)
