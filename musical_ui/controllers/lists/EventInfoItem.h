#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <string>

namespace cmn {
class VellEvent;
}

namespace vell::qt {

// A row of the event list. It travels in signals to the timeline and the main window,
// which find the same event by building an item of their own and comparing all fields.
struct EventInfoItem {
    uint32_t startTick = 0;
    uint32_t endTick = 0;
    uint8_t code = 0;
    // The short value text shown in the list.
    QString text;
    bool hasEnd = false;

    friend bool operator==(const EventInfoItem& a, const EventInfoItem& b)
    {
        return a.startTick == b.startTick && a.endTick == b.endTick && a.code == b.code && a.text == b.text &&
               a.hasEnd == b.hasEnd;
    }
    friend bool operator!=(const EventInfoItem& a, const EventInfoItem& b) { return !(a == b); }
};

// The event's range, code, whether it has an end, and its value as a short text.
EventInfoItem MakeEventInfoItem(const cmn::VellEvent& event);

// The short form of an OSC message: a sound effect command as a sign or word followed by
// the effect's name, the two mixer commands as words, anything else the trimmed message.
// A malformed effect command is reported on standard error and shown as it is.
QString OscAddressDisplayText(const std::string& message);

} // namespace vell::qt

Q_DECLARE_METATYPE(vell::qt::EventInfoItem)
