#pragma once

// The kind of stretch an interval names. SEQUENCE is declared for callers that
// already pass it, but no interval of that kind can be tested yet.
enum class IntervalType : int {
    SEQUENCE = 0,
    SONG = 1,
};

// Where a sound-effect instance is active.
class IntervalInterface {
public:
    virtual ~IntervalInterface() = default;
    virtual void type(IntervalType type) = 0;
    virtual IntervalType type() const = 0;
};
