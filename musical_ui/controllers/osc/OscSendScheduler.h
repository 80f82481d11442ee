#pragma once

#include <QHostAddress>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace sys {
class Parker;
class StopToken;
class TimeSource;
class WorkerThread;
} // namespace sys

namespace vell {

// Sends OSC event messages at their due times on one thread ("osc_sender"), which sleeps
// until the earliest one is due: however many are waiting, each leaves on time. Messages
// due together leave in the order they were scheduled. Destruction drops what is still
// waiting, with one line on standard error, and returns at once.
class OscSendScheduler {
public:
    // Sends one message; true when it went out. Runs on the sending thread.
    using SendFunction = std::function<bool(const QString& text, const QHostAddress& address, uint16_t port)>;

    // sent runs on the sending thread after each message that went out. Without send, each
    // message goes through a new OSC UDP client made on the sending thread.
    OscSendScheduler(std::function<void()> sent, sys::TimeSource& time, SendFunction send = {});
    ~OscSendScheduler();
    OscSendScheduler(const OscSendScheduler&) = delete;
    OscSendScheduler& operator=(const OscSendScheduler&) = delete;

    // Any thread.
    void Schedule(const QString& text, const QHostAddress& address, uint16_t port, unsigned delayMs);

private:
    struct Message {
        QString text;
        QHostAddress address;
        uint16_t port = 0;
    };
    // Due time in nanoseconds of the time source, then the order of scheduling.
    using Key = std::pair<int64_t, uint64_t>;

    void Run_(const sys::StopToken& stop);
    void SendDue_(std::map<Key, Message>& due);

    std::function<void()> sent_;
    sys::TimeSource& time_;
    SendFunction send_;
    std::mutex mutex_;
    std::map<Key, Message> pending_;
    uint64_t nextOrder_ = 0;
    std::unique_ptr<sys::Parker> parker_;
    // Last: it stops before the rest goes.
    std::unique_ptr<sys::WorkerThread> thread_;
};

} // namespace vell
