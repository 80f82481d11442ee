#pragma once

#include "vell_core/OscProperties.h"
#include "vell_core/SfxProperties.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace cmn {

// One event of a change log. Every field of every kind lives here and the kinds in
// namespace CL add only constructors and accessors, so copying an event through this
// base loses nothing. Point events (marker, caesura, OSC, sound effect) have end 0.
class VellEvent {
public:
    VellEvent() = default;
    VellEvent(unsigned char code, uint32_t start, uint32_t end, std::string eventId = {});
    virtual ~VellEvent() = default;
    VellEvent(const VellEvent&) = default;
    VellEvent& operator=(const VellEvent&) = default;
    VellEvent(VellEvent&&) = default;
    VellEvent& operator=(VellEvent&&) = default;

    uint32_t abs_time() const { return start_; }
    virtual uint32_t start() const { return start_; }
    virtual uint32_t end() const { return end_; }
    void SetStart(uint32_t start) { start_ = start; }
    void SetEnd(uint32_t end) { end_ = end; }
    // end - start of a paired event; 0 for a point event.
    uint32_t GetLengthTicks() const;

    unsigned char code() const { return code_; }
    // The event's value as text: a marker's text, a tempo scale as "%g", an OSC
    // message, otherwise the integer value.
    const std::string& value() const { return value_; }
    int int_value() const { return intValue_; }
    float float_value() const { return floatValue_; }
    const std::string& EventId() const { return eventId_; }
    void SetEventId(std::string eventId) { eventId_ = std::move(eventId); }

    // Vamp, repeat, cut, transpose, tempo scale, click and fermata span a range.
    bool IsPairedEvent() const;
    static bool IsPairedCode(unsigned char code);

    // One line with the edit name, the range and the kind's values.
    virtual void WriteString(std::ostream& out) const;

    friend bool operator==(const VellEvent& a, const VellEvent& b);
    friend bool operator!=(const VellEvent& a, const VellEvent& b) { return !(a == b); }

protected:
    void SetIntValue_(int value);
    void SetFloatValue_(float value);
    void SetText_(std::string text) { value_ = std::move(text); }

    uint32_t versionTarget_ = 0;
    CL::OscProperties osc_;
    CL::SfxProperties sfx_;

private:
    unsigned char code_ = 0;
    uint32_t start_ = 0;
    uint32_t end_ = 0;
    std::string value_;
    int intValue_ = 0;
    float floatValue_ = 0.0f;
    std::string eventId_;
};

} // namespace cmn
