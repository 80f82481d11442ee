#pragma once

#include "Backend.h"
#include "FaultPlan.h"
#include "Pacer.h"
#include "Source.h"

#include "pcm/Format.h"
#include "pcm/Result.h"
#include "sys/WorkerThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pcm {

// The consumer of one open device: a thread that takes periods of a hundredth
// of a second from the attached source when its pacer says they are due and
// hands them to the backend, which it also stops and closes at its end.
//
// An engine given a close patience (a sound server's device, whose calls may wait on a
// server that hangs) waits that long at most in Close for its thread to stop and close
// the backend. A thread that does not is let go (sys::WorkerThread::StopWithin) and the
// engine with it: it is kept, never destroyed, and one line on standard error names the
// device.
class Engine : public std::enable_shared_from_this<Engine> {
public:
    Engine(std::unique_ptr<Backend> backend, std::unique_ptr<Pacer> pacer, std::shared_ptr<FaultPlan> faults,
           sys::WorkerThread::Priority priority, std::string name = {},
           std::optional<std::chrono::milliseconds> closePatience = std::nullopt);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Guards the attached source and everything below marked "locked".
    std::mutex& Mutex() { return mutex_; }

    // The injected fault for this call of operation, or 0.
    Result Check(VirtualOptions::Operation operation);

    // -EBUSY while another source is attached; configures the backend.
    Result Attach(Source& source, const Format& format);
    void Detach(Source& source);

    // Locked. Closed: every source operation gives -ENODEV.
    bool Closed() const { return closed_; }
    // Locked. The source started playing: its periods are timed from now.
    void Started();
    // Locked. The source stopped or changed what it plays.
    void Changed();
    // Locked. The source has something new: a consumer asleep in its pacer looks
    // again; the period it waits for stays the one it takes.
    void Stir();
    // Locked. The producer wrote into the source.
    void ProducerWrote();

    Result Close();

    Underruns GetUnderruns();
    int64_t RenderLead();
    // Any thread. Whether the source plays and the device sounds it (Pacer::Sounding).
    bool Sounding() const { return sounding_.load(); }

private:
    void Run_(const sys::StopToken& stop);
    void WakeForStop_();
    void SwitchBackend_(bool run);
    void WaitForProducer_(std::unique_lock<std::mutex>& lock, uint32_t frames);
    int64_t PeriodTime_(uint64_t period) const;
    uint32_t FramesBetween_(int64_t start, int64_t until) const;

    std::mutex backendMutex_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Pacer> pacer_;
    std::shared_ptr<FaultPlan> faults_;

    std::mutex mutex_;
    std::condition_variable producerWrote_;
    Source* source_ = nullptr;
    Format format_;
    uint32_t framesPerPeriod_ = 0;
    int64_t startTime_ = 0;
    uint64_t period_ = 0;
    uint64_t epoch_ = 0;
    bool backendRunning_ = false;
    bool producerAbsent_ = false;
    bool stopping_ = false;
    bool closed_ = false;
    bool writeErrorReported_ = false;
    std::atomic<bool> sounding_{false};

    std::string name_;
    std::optional<std::chrono::milliseconds> closePatience_;
    // Written by the consumer thread at its end, read once it is joined.
    Result closeResult_ = 0;

    std::unique_ptr<sys::WorkerThread> thread_;
};

}  // namespace pcm
