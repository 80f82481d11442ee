#pragma once

#include <QNetworkReply>

#include <chrono>

namespace vell::networking {

// Runs a local event loop until the reply has finished, or aborts it once limit has
// passed since the call: a server that keeps sending a byte now and then never trips
// the idle limit of the request's transfer timeout, but must not hold the caller for
// longer than this. An aborted reply ends with OperationCanceledError.
void AwaitReply(QNetworkReply& reply, std::chrono::milliseconds limit);

} // namespace vell::networking
