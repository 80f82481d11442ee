#pragma once

class QQuickWindow;

namespace vell {

// Where the start's time goes: with VELL_STARTUP_TRACE set in the environment, each mark
// prints "startup: <ms since the first mark> ms (+<ms since the previous mark>) <phase>"
// on standard error; without it, a mark costs a check of a flag. Safe from any thread.
class StartupTrace {
public:
    static void Mark(const char* phase);
    // Marks "first frame" when the window has drawn its first frame.
    static void MarkFirstFrame(QQuickWindow* window);
};

} // namespace vell
