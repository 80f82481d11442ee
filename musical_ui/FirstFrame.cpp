/*
 * Runs a function once, at the next frame the window swaps, and does nothing for a null window.
 */
#include "musical_ui/FirstFrame.h"

#include <QQuickWindow>

#include <memory>

namespace vell {

// The connection goes with its first call.
void OnFirstFrame(QQuickWindow* window, std::function<void()> call)
{
    if (!window)
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [connection, call = std::move(call)] {
            // Disconnecting succeeds only once, so a second signal cannot repeat the call, which
            // runs directly in the thread that emits the signal.
            if (QObject::disconnect(*connection))
                call();
        },
        Qt::DirectConnection);
}

} // namespace vell
