#pragma once

#include "vell_core/EventObserver.h"
#include "vell_core/GuiEvent.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Observes every kind of GUI event and keeps them, for tests and the flow trace.
class RecordingGuiObserver {
public:
    struct Event {
        notify::GuiEventKind kind;
        int value = 0;
        std::string text;
    };
    // Called on the sender's thread for every event, after it was kept; it must not
    // call into the player.
    using Listener = std::function<void(const Event&)>;

    explicit RecordingGuiObserver(Listener listener = {});
    RecordingGuiObserver(const RecordingGuiObserver&) = delete;
    RecordingGuiObserver& operator=(const RecordingGuiObserver&) = delete;

    // What arrived since the last call, in order.
    std::vector<Event> Take();

private:
    static void Receive_(int id, int value, const char* text, void* context);

    std::mutex mutex_;
    std::vector<Event> events_;
    Listener listener_;
    // Last: the subscription ends first on destruction.
    notify::EventObserver observer_;
};
