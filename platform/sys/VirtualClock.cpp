/*
 * Simulates time for threads that wait through its parkers. Each Participant registers with the
 * clock, and AdvanceTo moves time from deadline to deadline, letting the woken threads run until
 * all are parked again before it goes on. One mutex guards the participants' state.
 */
#include "sys/VirtualClock.h"

#include <algorithm>

namespace sys {

class VirtualClock::Participant final : public Parker {
public:
    explicit Participant(VirtualClock& clock) : clock_(clock)
    {
        std::lock_guard<std::mutex> lock(clock_.mutex_);
        // A new participant counts as running, so AdvanceTo waits until it parks or is destroyed.
        clock_.participants_.push_back(this);
    }

    ~Participant() override
    {
        {
            std::lock_guard<std::mutex> lock(clock_.mutex_);
            clock_.participants_.remove(this);
        }
        // The one removed may have been the last still running, so a waiting AdvanceTo has to
        // check again.
        clock_.allParked_.notify_all();
    }

    void Park(int64_t deadline) override { Park_(true, deadline); }
    void Park() override { Park_(false, 0); }

    void Unpark() override
    {
        std::lock_guard<std::mutex> lock(clock_.mutex_);
        if (parked_) {
            parked_ = false;
            wake_.notify_one();
        } else {
            permit_ = true;
        }
    }

private:
    friend class VirtualClock;

    void Park_(bool hasDeadline, int64_t deadline)
    {
        std::unique_lock<std::mutex> lock(clock_.mutex_);
        // A kept permit is used up first, even if the deadline has already passed.
        if (permit_) {
            permit_ = false;
            return;
        }
        if (hasDeadline && deadline <= clock_.now_.load())
            return;
        parked_ = true;
        hasDeadline_ = hasDeadline;
        deadline_ = deadline;
        clock_.allParked_.notify_all();
        wake_.wait(lock, [this] { return !parked_; });
    }

    VirtualClock& clock_;
    std::condition_variable wake_;
    bool parked_ = false;
    bool permit_ = false;
    bool hasDeadline_ = false;
    int64_t deadline_ = 0;
};

int64_t VirtualClock::Now() const
{
    return now_.load();
}

std::unique_ptr<Parker> VirtualClock::CreateParker()
{
    return std::make_unique<Participant>(*this);
}

void VirtualClock::WaitUntilAllParked_(std::unique_lock<std::mutex>& lock)
{
    allParked_.wait(lock, [this] {
        return std::all_of(participants_.begin(), participants_.end(),
                           [](const Participant* p) { return p->parked_; });
    });
}

// Must not be called from a participant's own thread: that one is not parked, so the wait would
// not end.
void VirtualClock::AdvanceTo(int64_t t)
{
    // Waiting releases mutex_, so this second mutex keeps another advance from starting in
    // between.
    std::lock_guard<std::mutex> advancing(advanceMutex_);
    std::unique_lock<std::mutex> lock(mutex_);
    WaitUntilAllParked_(lock);
    for (;;) {
        bool found = false;
        int64_t earliest = 0;
        for (const Participant* p : participants_) {
            if (p->hasDeadline_ && (!found || p->deadline_ < earliest)) {
                earliest = p->deadline_;
                found = true;
            }
        }
        if (!found || earliest > t)
            break;
        // Set before the wake-ups, so a woken thread reads its own deadline as the time. With
        // deadlines 10 and 30, AdvanceTo(25) stops at 10, then ends at 25 and leaves 30 waiting.
        now_.store(earliest);
        for (Participant* p : participants_) {
            if (p->hasDeadline_ && p->deadline_ <= earliest) {
                // Cleared here and not by the woken thread, or the wait below could take it for
                // parked before it has run.
                p->parked_ = false;
                p->hasDeadline_ = false;
                p->wake_.notify_one();
            }
        }
        WaitUntilAllParked_(lock);
    }
    // Time never goes back: an earlier t leaves it unchanged.
    if (t > now_.load())
        now_.store(t);
}

}  // namespace sys
