#include "AwaitReply.h"

#include <QEventLoop>
#include <QTimer>

namespace vell::networking {

void AwaitReply(QNetworkReply& reply, std::chrono::milliseconds limit)
{
    if (reply.isFinished())
        return;
    QEventLoop loop;
    QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer whole;
    whole.setSingleShot(true);
    QObject::connect(&whole, &QTimer::timeout, &loop, &QEventLoop::quit);
    whole.start(static_cast<int>(limit.count()));
    loop.exec();
    if (!reply.isFinished())
        reply.abort();
}

} // namespace vell::networking
