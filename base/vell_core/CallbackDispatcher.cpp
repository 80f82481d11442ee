/*
 * Delivers a payload to the callbacks registered for a topic, on the thread that calls Notify.
 * Each entry gets a rising serial number, and Notify walks the topic by serial, taking mutex_ for
 * the lookup and releasing it while the callback runs, so a callback can call back into the
 * dispatcher. A delivery is marked in deliveries_ from lookup to return, and
 * RemoveCallbacksForTarget relies on those marks to wait for other threads.
 */
#include "vell_core/CallbackDispatcher.h"

#include "vell_core/VellLogException.h"

#include <algorithm>
#include <exception>

namespace notify {

namespace {

// Builds the exception object without throwing it. What its making throws is swallowed, since
// leaving a noexcept function that way would end the program.
void LogFailure(std::string_view topic, const char* reason, int line) noexcept
{
    try {
        VellLogException("Callback for topic \"" + std::string(topic) + "\" failed: " + reason, "callback_dispatcher",
                         line);
    } catch (...) {
        // No memory left to describe the failure; the notifier must still go on.
    }
}

} // namespace

void CallbackDispatcher::AddCallback(const void* target, std::string_view topic, Callback callback)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = topics_.find(topic);
    if (found == topics_.end())
        found = topics_.emplace(std::string(topic), Entries()).first;
    found->second.push_back(std::make_shared<const Entry>(Entry{++lastSerial_, target, std::move(callback)}));
}

void CallbackDispatcher::Notify(std::string_view topic, void* payload)
{
    uint64_t upTo;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Entries added from here on get higher serials and wait for the next Notify, so a
        // callback that registers another cannot keep this loop going.
        upTo = lastSerial_;
    }
    // One entry at a time, looked up afresh under the lock: an entry removed by an
    // earlier callback, here or on another thread, does not run.
    uint64_t after = 0;
    while (const std::shared_ptr<const Entry> entry = NextToRun_(topic, after, upTo)) {
        after = entry->serial;
        try {
            entry->callback(payload);
        } catch (const std::exception& e) {
            LogFailure(topic, e.what(), __LINE__);
        } catch (...) {
            LogFailure(topic, "Unknown exception.", __LINE__);
        }
        // Reached after a failed callback too, so the Begin in NextToRun_ gets its End.
        std::lock_guard<std::mutex> lock(mutex_);
        deliveries_.End(entry->target);
    }
}

std::shared_ptr<const CallbackDispatcher::Entry> CallbackDispatcher::NextToRun_(std::string_view topic, uint64_t after,
                                                                                uint64_t upTo)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = topics_.find(topic);
    if (found == topics_.end())
        return nullptr;
    // Entries are kept in registration order, so serials ascend.
    const Entries& entries = found->second;
    // The position is found by serial and not by index, so it survives removals between two
    // lookups: after 3, the serials 1, 3, 7 give 7, and with 3 removed they still do.
    const auto next = std::upper_bound(entries.begin(), entries.end(), after,
                                       [](uint64_t serial, const auto& entry) { return serial < entry->serial; });
    if (next == entries.end() || (*next)->serial > upTo)
        return nullptr;
    // Begun under the same lock as the lookup, so a removal either takes the entry away first or
    // finds its delivery already marked.
    deliveries_.Begin((*next)->target);
    return *next;
}

void CallbackDispatcher::RemoveCallbacksForTarget(const void* target)
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (auto topic = topics_.begin(); topic != topics_.end();) {
        Entries& entries = topic->second;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [target](const auto& entry) { return entry->target == target; }),
                      entries.end());
        topic = entries.empty() ? topics_.erase(topic) : std::next(topic);
    }
    // The entries are gone before the wait starts, so no new delivery can begin from them
    // meanwhile.
    deliveries_.WaitForOtherThreads(lock, target);
}

CallbackDispatcher& GetCallbackDispatcher()
{
    static CallbackDispatcher instance;
    return instance;
}

} // namespace notify
