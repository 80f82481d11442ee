#pragma once

#include <functional>

class QQuickWindow;

namespace vell {

// Calls call once, on the window's render thread, when the window has drawn its first
// frame (Qt reports each frame from that thread); call must be safe there.
void OnFirstFrame(QQuickWindow* window, std::function<void()> call);

} // namespace vell
