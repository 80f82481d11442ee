/*
 * Keeps timed messages in a map sorted by due time and sends them from one worker thread. Schedule
 * adds a message under the mutex and wakes the thread; the thread takes out what is due, sends it
 * with the mutex released, and parks until the next due time or the next wake-up. A slow send
 * therefore does not block callers of Schedule.
 */
#include "controllers/osc/OscSendScheduler.h"

#include "vell_osc/OscUdpClient.h"

#include "sys/TimeSource.h"
#include "sys/WorkerThread.h"

#include <exception>
#include <iostream>

namespace vell {
namespace {

constexpr int64_t kNanosecondsPerMillisecond = 1'000'000;

bool SendWithNewClient(const QString& text, const QHostAddress& address, uint16_t port)
{
    osc::OscUdpClient client;
    return client.Send(text, address, port);
}

} // namespace

OscSendScheduler::OscSendScheduler(std::function<void()> sent, sys::TimeSource& time, SendFunction send)
    : sent_(std::move(sent)), time_(time), send_(send ? std::move(send) : SendFunction(SendWithNewClient)),
      parker_(time.CreateParker())
{
    // Started last in the constructor, when the members the loop uses exist. The second callback
    // wakes a parked loop so that it can see the stop request.
    thread_ = std::make_unique<sys::WorkerThread>(
        "osc_sender", sys::WorkerThread::Priority::High, [this](const sys::StopToken& stop) { Run_(stop); },
        [this] { parker_->Unpark(); });
}

OscSendScheduler::~OscSendScheduler()
{
    thread_.reset();
    // The sending thread is gone: what is left waits for nobody.
    if (!pending_.empty())
        std::cerr << "OSC: " << pending_.size() << " pending messages dropped." << std::endl;
}

void OscSendScheduler::Schedule(const QString& text, const QHostAddress& address, uint16_t port, unsigned delayMs)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Widened before the multiplication: a delay of 5000 ms is 5,000,000,000 ns, which does
        // not fit 32 bits.
        const int64_t due = time_.Now() + static_cast<int64_t>(delayMs) * kNanosecondsPerMillisecond;
        // The counter keeps keys unique; without it the map would refuse a second message with the
        // same due time.
        pending_.emplace(Key{due, nextOrder_++}, Message{text, address, port});
    }
    // The new message may be due before the one the thread is sleeping for, so the thread has to
    // work out its wait again.
    parker_->Unpark();
}

void OscSendScheduler::Run_(const sys::StopToken& stop)
{
    while (!stop.StopRequested()) {
        std::map<Key, Message> due;
        int64_t next = 0;
        bool waiting = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const int64_t now = time_.Now();
            while (!pending_.empty() && pending_.begin()->first.first <= now)
                due.insert(pending_.extract(pending_.begin()));
            waiting = !pending_.empty();
            if (waiting)
                next = pending_.begin()->first.first;
        }
        // Sending takes time, so the loop starts over instead of parking: it checks for a stop and
        // looks for messages that came due meanwhile.
        if (!due.empty()) {
            SendDue_(due);
            continue;
        }
        if (waiting)
            parker_->Park(next);
        else
            parker_->Park();
    }
}

// A failing message costs only itself: nothing may leave this thread.
void OscSendScheduler::SendDue_(std::map<Key, Message>& due)
{
    for (const auto& [key, message] : due) {
        // The try also covers sent_, so a notification that throws does not end the thread either.
        try {
            if (send_(message.text, message.address, message.port) && sent_)
                sent_();
        } catch (const std::exception& e) {
            std::cerr << "OSC message not sent: " << e.what() << std::endl;
        } catch (...) {
            std::cerr << "OSC message not sent." << std::endl;
        }
    }
}

} // namespace vell
