/*
 * Runs a consumer loop between a source and a backend. Each round first brings the backend in line
 * with whether the source runs, then waits in the pacer, takes one period from the source and
 * writes it to the backend. The source is used under mutex_, but the wait and the write happen
 * outside it, so starting or stopping a stream need not sit through them. epoch_ tells the loop
 * after its wait whether the source or its timing changed meanwhile, in which case the period is
 * dropped.
 */
#include "Engine.h"

#include "kit/CoutBuffer.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace pcm {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;

// How long a lockstep consumer waits for a producer that is late.
constexpr std::chrono::seconds kProducerPatience{2};

void ReportBackendError(const char* what, Result result)
{
    // A Result is zero or a negative errno value, so the sign is turned for strerror.
    kit::CoutBuffer line;
    line << "Sound output: " << what << " failed: " << std::strerror(-result) << " (" << result << ")" << kit::endl;
}

// The engines whose consumer thread was let go: the thread may still use them, so they
// are never destroyed (the list is never freed either).
void KeepForever(std::shared_ptr<Engine> engine)
{
    static std::mutex mutex;
    static auto* kept = new std::vector<std::shared_ptr<Engine>>();
    std::lock_guard<std::mutex> lock(mutex);
    kept->push_back(std::move(engine));
}

// On standard error, in one write: the end of the program goes on without the device.
void SayLetGo(const std::string& name, std::chrono::milliseconds patience)
{
    // Whole seconds are shown as such: 2000 ms reads "2 s", 1500 ms stays "1500 ms".
    const std::string within = patience.count() % 1000 == 0 ? std::to_string(patience.count() / 1000) + " s"
                                                             : std::to_string(patience.count()) + " ms";
    const std::string line = "Sound output: the sound device \"" + name + "\" did not stop within " + within +
                             "; it is left as it is, and the program goes on without it\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace

Engine::Engine(std::unique_ptr<Backend> backend, std::unique_ptr<Pacer> pacer, std::shared_ptr<FaultPlan> faults,
               sys::WorkerThread::Priority priority, std::string name,
               std::optional<std::chrono::milliseconds> closePatience)
    : backend_(std::move(backend)),
      pacer_(std::move(pacer)),
      faults_(std::move(faults)),
      name_(std::move(name)),
      closePatience_(closePatience)
{
    // Made in the body, not in the initializer list, because the thread may enter Run_ at once and
    // needs every other member ready.
    thread_ = std::make_unique<sys::WorkerThread>(
        "pcm_consumer", priority, [this](const sys::StopToken& stop) { Run_(stop); }, [this] { WakeForStop_(); });
}

Engine::~Engine()
{
    Close();
}

Result Engine::Check(VirtualOptions::Operation operation)
{
    return faults_ ? faults_->Check(operation) : 0;
}

Result Engine::Attach(Source& source, const Format& format)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_)
        return -ENODEV;
    if (source_ != nullptr)
        return -EBUSY;
    {
        // The backend's lock is taken inside the engine's here, so code holding backendMutex_ must
        // not take mutex_. A failed Configure leaves source_ null, and another Attach may follow.
        std::lock_guard<std::mutex> backendLock(backendMutex_);
        const Result result = backend_->Configure(format);
        if (result != 0)
            return result;
    }
    source_ = &source;
    format_ = format;
    // Whole frames only: 11025 Hz gives 110, a period slightly under 10 ms, which PeriodTime_
    // accounts for by counting frames.
    framesPerPeriod_ = format.rate / 100;
    ++epoch_;
    return 0;
}

void Engine::Detach(Source& source)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A source that never got attached, or was detached before, passes through here harmlessly.
    // Since Produce runs under the same lock, the consumer no longer uses the source once this
    // returns.
    if (source_ != &source)
        return;
    source_ = nullptr;
    ++epoch_;
    producerWrote_.notify_all();
    if (pacer_)
        pacer_->Wake();
}

void Engine::Started()
{
    sounding_.store(false);
    startTime_ = pacer_->Now();
    // Periods count from startTime_, so both are set together; the new epoch discards a wait begun
    // on the old count.
    period_ = 0;
    ++epoch_;
    pacer_->Wake();
}

void Engine::Changed()
{
    ++epoch_;
    pacer_->Wake();
}

void Engine::Stir()
{
    pacer_->Wake();
}

void Engine::ProducerWrote()
{
    // The producer is back, so the next stale period is granted the full patience again.
    producerAbsent_ = false;
    producerWrote_.notify_all();
}

Result Engine::Close()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_)
            return 0;
        // Set before the pacer goes away: streams test Closed under this lock and then leave the
        // pacer alone. A second Close returns 0 at once, even while the first still waits.
        closed_ = true;
    }
    // Called by the destructor, the engine cannot be kept for a thread let go: it waits.
    std::shared_ptr<Engine> self = weak_from_this().lock();
    if (closePatience_ && self && !thread_->StopWithin(*closePatience_)) {
        // The thread is held in the backend, with the backend's lock and maybe the pacer:
        // neither is touched again here.
        KeepForever(std::move(self));
        SayLetGo(name_, *closePatience_);
        return -ETIMEDOUT;
    }
    thread_.reset();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A virtual clock must stop waiting for a consumer that is gone.
        pacer_.reset();
    }
    // Closed already, unless the thread's function ended by an exception.
    std::lock_guard<std::mutex> backendLock(backendMutex_);
    const Result result = backend_->Close();
    // An error from the consumer's own close comes first, as the second close may no longer show
    // it.
    return closeResult_ != 0 ? closeResult_ : result;
}

Underruns Engine::GetUnderruns()
{
    std::lock_guard<std::mutex> backendLock(backendMutex_);
    return backend_->GetUnderruns();
}

int64_t Engine::RenderLead()
{
    std::lock_guard<std::mutex> backendLock(backendMutex_);
    return backend_->RenderLead();
}

void Engine::WakeForStop_()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Changed under the lock so that WaitForProducer_ cannot miss it between testing its
        // condition and falling asleep.
        stopping_ = true;
    }
    producerWrote_.notify_all();
    pacer_->Wake();
}

int64_t Engine::PeriodTime_(uint64_t period) const
{
    // Computed from the total frame count, so rounding never adds up over periods. Seconds are
    // split off to keep the product small: at 44100 Hz period 150 starts at frame 66150, which is
    // 1 s and 22050 frames, or 1.5 s after the start.
    const uint64_t frames = period * framesPerPeriod_;
    const uint64_t seconds = frames / format_.rate;
    const uint64_t rest = frames % format_.rate;
    return startTime_ + static_cast<int64_t>(seconds) * kNanosecondsPerSecond +
           static_cast<int64_t>(rest * kNanosecondsPerSecond / format_.rate);
}

uint32_t Engine::FramesBetween_(int64_t start, int64_t until) const
{
    // Rounds to the nearest frame and keeps within one period: 5 ms at 48000 Hz is 240 frames.
    const int64_t frames = ((until - start) * format_.rate + kNanosecondsPerSecond / 2) / kNanosecondsPerSecond;
    return static_cast<uint32_t>(frames < 0 ? 0 : frames > framesPerPeriod_ ? framesPerPeriod_ : frames);
}

void Engine::SwitchBackend_(bool run)
{
    std::lock_guard<std::mutex> backendLock(backendMutex_);
    const Result result = run ? backend_->Start() : backend_->Stop();
    if (result != 0)
        ReportBackendError(run ? "start" : "stop", result);
}

void Engine::WaitForProducer_(std::unique_lock<std::mutex>& lock, uint32_t frames)
{
    if (!source_->HasStale(frames))
        return;
    // Only the first late period waits. After that each stale one is reported as an underrun
    // without delay until ProducerWrote clears the flag.
    if (!producerAbsent_) {
        Source* const source = source_;
        const bool fresh = producerWrote_.wait_for(lock, kProducerPatience, [&] {
            // The source is compared before it is asked, since a Detach during the wait may have
            // left source_ null. Stopping or a changed source also ends the wait as fresh, so the
            // caller must check again.
            return stopping_ || source_ != source || !source_->HasStale(frames);
        });
        if (fresh)
            return;
        producerAbsent_ = true;
    }
    backend_->ReportUnderrun();
}

void Engine::Run_(const sys::StopToken& stop)
{
    std::vector<int16_t> buffer;
    while (!stop.StopRequested()) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (stopping_)
            break;
        const bool running = source_ != nullptr && source_->Running();
        if (running != backendRunning_) {
            backendRunning_ = running;
            lock.unlock();
            SwitchBackend_(running);
            if (running)
                pacer_->Started();
            // The source may have changed while the lock was free, so its state is read anew.
            continue;
        }
        if (!running) {
            sounding_.store(false);
            lock.unlock();
            pacer_->Idle();
            continue;
        }
        // Remembered before the lock is released. Stir leaves the epoch alone, so a source that
        // merely has news keeps its period.
        const uint64_t epoch = epoch_;
        const bool resting = source_->Resting();
        pacer_->SetResting(resting);
        backend_->SetSourceResting(resting);
        const int64_t start = PeriodTime_(period_);
        const int64_t end = PeriodTime_(period_ + 1);
        lock.unlock();

        const std::optional<int64_t> until = pacer_->AwaitPeriod(start, end);
        sounding_.store(pacer_->Sounding());
        if (!until)
            continue;
        lock.lock();
        // An unchanged epoch also proves that source_ is still the source seen before the wait.
        if (epoch != epoch_ || stopping_)
            continue;
        // A pacer may return a time inside the period when the device stops there; only the frames
        // up to it are taken.
        const uint32_t frames = *until >= end ? framesPerPeriod_ : FramesBetween_(start, *until);
        if (frames > 0) {
            if (pacer_->WaitsForProducer()) {
                WaitForProducer_(lock, frames);
                if (epoch != epoch_ || stopping_)
                    continue;
            }
            buffer.resize(static_cast<size_t>(framesPerPeriod_) * format_.channels);
            source_->Produce(buffer.data(), frames, pacer_->PeriodStart(start));
            // Advances by a whole period even after a partial one, while a wait that yields no
            // frames leaves the count alone.
            ++period_;
        }
        lock.unlock();

        if (frames > 0) {
            std::lock_guard<std::mutex> backendLock(backendMutex_);
            const Result result = backend_->Write(buffer.data(), frames);
            // Only the first failed write is reported, and the loop goes on, so a broken device
            // does not flood the output.
            if (result != 0 && !writeErrorReported_) {
                writeErrorReported_ = true;
                ReportBackendError("write", result);
            }
        }
        pacer_->PeriodDone(*until);
    }
    bool running = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running = std::exchange(backendRunning_, false);
    }
    // Stopped and closed here, so that one bounded wait in Close covers both; without the
    // engine's lock, which a stream's Stop and Detach take.
    std::lock_guard<std::mutex> backendLock(backendMutex_);
    if (running)
        backend_->Stop();
    closeResult_ = backend_->Close();
}

}  // namespace pcm
