#include "kit/ThreadNames.h"

#include <pthread.h>

namespace kit {

namespace {

// The system keeps at most 15 bytes and a terminating zero.
constexpr size_t kSystemNameLength = 15;

} // namespace

void ThreadNames::SetNameOfCurrentThread(const std::string& name)
{
    const std::thread::id self = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        names_[self] = name;
    }
    if (this == &GetThreadNames()) {
        // Removes the record when this thread ends (constructed once per thread).
        struct ForgetAtThreadExit {
            std::thread::id thread;
            ~ForgetAtThreadExit() { GetThreadNames().Forget_(thread); }
        };
        thread_local ForgetAtThreadExit forget{self};
    }
    pthread_setname_np(pthread_self(), name.substr(0, kSystemNameLength).c_str());
}

std::string ThreadNames::GetNameOfCurrentThread() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = names_.find(std::this_thread::get_id());
    return found == names_.end() ? std::string() : found->second;
}

void ThreadNames::Forget_(std::thread::id thread)
{
    std::lock_guard<std::mutex> lock(mutex_);
    names_.erase(thread);
}

ThreadNames& GetThreadNames()
{
    static ThreadNames instance;
    return instance;
}

} // namespace kit
