#include "musical_ui/StartupTrace.h"

#include <QElapsedTimer>
#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace vell {

namespace {

struct Trace {
    const bool enabled = std::getenv("VELL_STARTUP_TRACE") != nullptr;
    std::mutex lock;
    QElapsedTimer clock;
    qint64 last = 0;
};

Trace& TheTrace()
{
    static Trace trace;
    return trace;
}

} // namespace

void StartupTrace::Mark(const char* phase)
{
    Trace& trace = TheTrace();
    if (!trace.enabled)
        return;
    const std::lock_guard<std::mutex> guard(trace.lock);
    if (!trace.clock.isValid())
        trace.clock.start();
    const qint64 now = trace.clock.elapsed();
    std::fprintf(stderr, "startup: %5lld ms (+%lld) %s\n", static_cast<long long>(now),
                 static_cast<long long>(now - trace.last), phase);
    trace.last = now;
}

// frameSwapped comes from the render thread; the connection goes with its first call.
void StartupTrace::MarkFirstFrame(QQuickWindow* window)
{
    if (!TheTrace().enabled || !window)
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [connection] {
            if (QObject::disconnect(*connection))
                Mark("first frame");
        },
        Qt::DirectConnection);
}

} // namespace vell
