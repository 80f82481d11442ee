#pragma once

#include "vell_core/EventObserver.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// Records the unrecoverable playback errors sent to the user interface.
class UnrecoverableErrors {
public:
    UnrecoverableErrors();

    std::vector<std::string> Texts();
    void WaitForCount(size_t count);

private:
    static void Callback(int id, int value, const char* text, void* context);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> texts_;
    notify::EventObserver observer_; // last: unsubscribes before the record goes
};
