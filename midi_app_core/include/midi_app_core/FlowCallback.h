#pragma once

#include "kit/CoutBuffer.h"

#include <atomic>
#include <functional>
#include <utility>

// A callback of the MIDI flow control that its owner may leave unbound. It is called on
// the MIDI output's timing thread, where an exception stops playback, so an unbound one
// acts as a callback that did nothing (returns false) and says so once on the console.
template <typename Result>
class FlowCallback {
public:
    FlowCallback(const char* name, std::function<Result()> function) : name_(name), function_(std::move(function))
    {
    }
    FlowCallback(const FlowCallback&) = delete;
    FlowCallback& operator=(const FlowCallback&) = delete;

    Result operator()()
    {
        if (function_)
            return function_();
        if (!reported_.exchange(true)) {
            kit::CoutBuffer line;
            line << "MidiShowControl: no " << name_ << " callback is bound; nothing is done" << kit::endl;
        }
        return Result();
    }

private:
    const char* name_;
    const std::function<Result()> function_;
    std::atomic<bool> reported_{false};
};
