#pragma once

#include <QByteArray>
#include <QNetworkReply>

#include <chrono>
#include <string>

namespace vell::networking {

// How a request ended.
struct ReplyOutcome {
    int status = 0;      // the HTTP status; 0 without an answer
    QByteArray body;     // what arrived; nothing of a reply stopped for its size
    std::string failure; // why there is no answer; empty when there is one
};

// A reply larger than this is no answer of the web API: it is stopped as soon as it is
// announced or has grown beyond it.
inline constexpr qint64 kReplyCap = qint64{8} * 1024 * 1024;

// Runs a local event loop until the reply has finished, reading its body as it comes.
// Aborts it once limit has passed since the call (a server that keeps sending a byte now
// and then never trips the idle limit of the request's transfer timeout, but must not
// hold the caller for longer than this), or once its body passes kReplyCap, which a
// console line then names.
ReplyOutcome AwaitReply(QNetworkReply& reply, std::chrono::milliseconds limit);

} // namespace vell::networking
