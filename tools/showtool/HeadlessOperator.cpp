#include "HeadlessOperator.h"

#include "SecondsText.h"

#include "player_core/Interface.h"

#include "sys/VirtualClock.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace showtool {
namespace {

constexpr int64_t kLookStep = 10 * 1000000;

enum EventId { kCaesura, kVampOn, kVampOff };

} // namespace

HeadlessOperator::HeadlessOperator(Interface& show, sys::VirtualClock& clock, Options options,
                                   std::function<bool()> songEnded, std::function<void(const std::string&)> giveUp)
    : show_(show), clock_(clock), options_(options), songEnded_(std::move(songEnded)), giveUp_(std::move(giveUp)),
      parker_(clock.CreateParker())
{
    observer_.SetCallbackFunc(&HeadlessOperator::Receive_, this);
    observer_.Caesura(kCaesura);
    observer_.VampOn(kVampOn);
    observer_.VampOff(kVampOff);
    thread_ = std::thread([this] { Run_(); });
}

HeadlessOperator::~HeadlessOperator()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    parker_->Unpark();
    thread_.join();
    parker_.reset();
}

// The announcements arrive on the sending thread, at the virtual instant they are made.
void HeadlessOperator::Receive_(int id, int value, const char*, void* context)
{
    auto& self = *static_cast<HeadlessOperator*>(context);
    const int64_t now = self.clock_.Now();
    std::lock_guard<std::mutex> lock(self.mutex_);
    const bool idle = !self.WaitPending_();
    switch (id) {
    case kCaesura:
        self.caesura_ = Wait{static_cast<uint32_t>(value), now};
        break;
    case kVampOn:
        if (!self.vampOnSince_)
            self.vampOnSince_ = now;
        break;
    case kVampOff:
        self.vampOnSince_.reset();
        break;
    default:
        break;
    }
    // Under the lock: once stopping, the operator's parker may go at any moment.
    if (idle && self.WaitPending_() && !self.stopping_)
        self.parker_->Unpark();
}

bool HeadlessOperator::WaitPending_() const
{
    return caesura_.has_value() || vampOnSince_.has_value();
}

void HeadlessOperator::Run_()
{
    int64_t next = clock_.Now();
    for (;;) {
        bool pending = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_)
                return;
            pending = WaitPending_();
        }
        // An open vamp announced before the operator came is found by looking.
        if (!pending && !gaveUp_ && !OpenVamp_()) {
            // Nothing to attend to until the player announces a wait: the operator sleeps
            // meanwhile instead of waking the clock's other threads every look, and then
            // looks again on the same instants.
            parker_->Park();
            const int64_t now = clock_.Now();
            next = std::max(next, now % kLookStep == 0 ? now : now - now % kLookStep + kLookStep);
            continue;
        }
        parker_->Park(next);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_)
                return;
        }
        const int64_t now = clock_.Now();
        if (now < next)
            continue;
        try {
            Look_(now);
        } catch (const std::exception& e) {
            gaveUp_ = true;
            giveUp_(std::string("the operator could not act: ") + e.what());
        }
        next = now - now % kLookStep + kLookStep;
    }
}

bool HeadlessOperator::OpenVamp_()
{
    try {
        return show_.GetOpenVampStart().has_value();
    } catch (const std::exception&) {
        return true; // the look says why
    }
}

void HeadlessOperator::Look_(int64_t now)
{
    if (gaveUp_ || songEnded_())
        return;
    std::optional<Wait> caesura;
    std::optional<int64_t> vampOnSince;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        caesura = caesura_;
        vampOnSince = vampOnSince_;
    }
    if (caesura && show_.GetIsPaused()) {
        if (Attend_(*caesura, now, options_.hold, "continue after the caesura's hold", [this] { show_.Continue(); })) {
            std::lock_guard<std::mutex> lock(mutex_);
            caesura_.reset();
        }
        return;
    }
    if (!show_.GetIsPlaying())
        return;
    // Let go during its first pass, the open vamp plays once.
    if (const std::optional<uint32_t> vamp = show_.GetOpenVampStart()) {
        Attend_(Wait{*vamp, vampOnSince.value_or(now)}, now, 0, "exit the open vamp",
                [this] { show_.FlowControlExit(); });
        return;
    }
    // A fermata plays to its end by itself: only the automatic operator leaves it early.
    if (options_.mode == Mode::Automatic && vampOnSince && show_.GetIsInFermata())
        Attend_(Wait{show_.GetTickIndex(), *vampOnSince}, now, options_.hold, "leave the fermata",
                [this] { show_.FlowControlExit(); });
}

bool HeadlessOperator::Attend_(const Wait& wait, int64_t now, int64_t hold, const char* action,
                               const std::function<void()>& act)
{
    if (options_.mode == Mode::None) {
        if (now - wait.since > options_.longestWait) {
            gaveUp_ = true;
            giveUp_("waiting for the operator at " + BarBeat_(wait.tick) + " (tick " + std::to_string(wait.tick) +
                    ") since " + SecondsText(wait.since) + " s");
        }
        return false;
    }
    if (now < wait.since + hold)
        return false;
    // Paused, the player stands at the caesura the wait is for; its position as read
    // from here can still lag behind it on a busy machine, so the wait's own tick is told.
    const uint32_t tick = show_.GetIsPaused() ? wait.tick : show_.GetTickIndex();
    std::cerr << "operator " + SecondsText(now) + " s tick " + std::to_string(tick) + " " + BarBeat_(tick) + ": " +
                     action + "\n"
              << std::flush;
    act();
    return true;
}

std::string HeadlessOperator::BarBeat_(uint32_t tick)
{
    try {
        return show_.GetBarString(tick);
    } catch (const std::out_of_range&) {
        return "(no bars)";
    }
}

} // namespace showtool
