#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace kit {

// The names our threads give themselves, for logs and diagnostics. Thread-safe.
class ThreadNames {
public:
    // Records the name for the calling thread and gives it to the system as well
    // (cut to the 15 bytes the system keeps). The record ends with the thread, so a
    // later thread that reuses the id does not inherit the name.
    void SetNameOfCurrentThread(const std::string& name);
    // The calling thread's name, or "" when it has none.
    std::string GetNameOfCurrentThread() const;

private:
    void Forget_(std::thread::id thread);

    mutable std::mutex mutex_;
    std::map<std::thread::id, std::string> names_;
};

// The one instance is a function-local static, so it exists before its first use
// from any thread; `threadNames` is a reference to it.
ThreadNames& GetThreadNames();
inline ThreadNames& threadNames = GetThreadNames();

} // namespace kit
