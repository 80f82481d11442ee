#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace sys {

// Read by a worker's function to learn that it should return.
class StopToken {
public:
    explicit StopToken(const std::atomic<bool>& flag) : flag_(flag) {}
    bool StopRequested() const { return flag_.load(); }

private:
    const std::atomic<bool>& flag_;
};

// A named thread that is stopped and joined by its owner. Priority High asks for
// real-time scheduling and falls back to the normal policy where that is not
// permitted. The stack keeps its default size: a small requested stack on
// other systems is only the initial commit.
class WorkerThread {
public:
    enum class Priority { Normal, High };

    // wake is called by the destructor after the stop request, so that a
    // function blocked in its own wait sees it.
    WorkerThread(std::string name, Priority priority, std::function<void(const StopToken&)> fn,
                 std::function<void()> wake = {});
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread();

    const std::string& Name() const { return name_; }

private:
    void Run_(Priority priority, const std::function<void(const StopToken&)>& fn);

    std::string name_;
    std::function<void()> wake_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace sys
