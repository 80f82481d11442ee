/*
 * Prints the phases of the start-up with their times to stderr if VELL_STARTUP_TRACE is set, even
 * to an empty value. Marks share one clock, which starts with the first of them, and a mutex lets
 * them come from several threads.
 */
#include "musical_ui/StartupTrace.h"

#include "musical_ui/FirstFrame.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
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
    // Marks at 120 and 150 ms print the second as 150 ms (+30).
    trace.last = now;
}

void StartupTrace::MarkFirstFrame(QQuickWindow* window)
{
    if (TheTrace().enabled)
        OnFirstFrame(window, [] { Mark("first frame"); });
}

} // namespace vell
