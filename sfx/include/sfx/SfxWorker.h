#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace vell::audio {

// A job on a thread of its own that can be asked to stop. The job checks the stop
// request at its own step boundaries. A derived worker calls StopAndJoin in its own
// destructor, so that its Run never outlives the object it runs on.
class SfxWorker {
public:
    SfxWorker() = default;
    SfxWorker(const SfxWorker&) = delete;
    SfxWorker& operator=(const SfxWorker&) = delete;
    virtual ~SfxWorker();

    // Once per worker. An exception inside the job ends it with a warning line.
    void Start();
    void RequestStop();
    bool Joinable();
    void Join();

protected:
    virtual void Run() = 0;
    bool StopRequested() const { return stopRequested_.load(); }
    void StopAndJoin();

private:
    std::atomic<bool> stopRequested_{false};
    std::mutex mutex_;
    std::thread thread_;
};

} // namespace vell::audio
