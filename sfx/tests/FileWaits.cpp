/*
 * Collects Qt warnings in a list shared by the whole process.
 */
#include "FileWaits.h"

namespace sfx_test {
namespace {

// Qt's message handler is a plain function without an object, so its state lives here, locked
// because warnings come from several threads.
std::mutex lock;
QStringList lines;

} // namespace

WarningCapture::WarningCapture()
{
    std::lock_guard<std::mutex> guard(lock);
    lines.clear();
    previous_ = qInstallMessageHandler(&WarningCapture::Handler);
}

WarningCapture::~WarningCapture()
{
    qInstallMessageHandler(previous_);
}

QStringList WarningCapture::Lines() const
{
    std::lock_guard<std::mutex> guard(lock);
    return lines;
}

void WarningCapture::Handler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtWarningMsg)
        return;
    std::lock_guard<std::mutex> guard(lock);
    lines.append(text);
}

} // namespace sfx_test
