#pragma once

#include "vell_core/DeliveryTracker.h"
#include "vell_core/NotifyNames.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace notify {

// Publish/subscribe by topic name between the libraries and the program. A
// notification runs the topic's callbacks at once on the notifying thread, which
// may be a timing thread: no lock is held while a callback runs and no exception
// of a callback reaches the notifier.
class CallbackDispatcher {
public:
    using Callback = std::function<void(void* payload)>;

    // Registers callback for topic on behalf of target (any address that identifies
    // the subscriber, usually `this`).
    void AddCallback(const void* target, std::string_view topic, Callback callback);
    // Runs, in registration order, the callbacks of topic that are registered when
    // the call starts and still registered when their turn comes. An exception from
    // a callback is logged and the next callback runs.
    void Notify(std::string_view topic, void* payload);
    // Afterwards no callback of target starts; returns once callbacks of target that
    // run on other threads have returned. One running on the calling thread is not
    // waited for, so a callback may remove its own target.
    void RemoveCallbacksForTarget(const void* target);

private:
    struct Entry {
        uint64_t serial;
        const void* target;
        Callback callback;
    };
    using Entries = std::vector<std::shared_ptr<const Entry>>;

    std::shared_ptr<const Entry> NextToRun_(std::string_view topic, uint64_t after, uint64_t upTo);

    std::mutex mutex_;
    std::map<std::string, Entries, std::less<>> topics_;
    uint64_t lastSerial_ = 0;
    DeliveryTracker deliveries_;
};

// The one instance is a function-local static, so it exists before its first use
// from any thread; `callbackDispatcher` is a reference to it.
CallbackDispatcher& GetCallbackDispatcher();
inline CallbackDispatcher& callbackDispatcher = GetCallbackDispatcher();

} // namespace notify
