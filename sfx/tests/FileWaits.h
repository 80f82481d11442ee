#pragma once

#include "sfx/SfxFileInterface.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <mutex>

namespace sfx_test {

// Runs the event loop until the file has ended decoding or ten seconds have passed.
inline bool WaitDecoded(const vell::audio::SfxFileInterface& file)
{
    QElapsedTimer timer;
    timer.start();
    while (!file.Decoded() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return file.Decoded();
}

// The Qt warnings written while it lives, from any thread.
class WarningCapture {
public:
    WarningCapture();
    ~WarningCapture();
    QStringList Lines() const;

private:
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text);
    QtMessageHandler previous_;
};

} // namespace sfx_test
