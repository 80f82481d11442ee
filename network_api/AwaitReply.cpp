#include "AwaitReply.h"

#include "BrokeOff.h"
#include "ConsoleLines.h"
#include "ConsoleUrl.h"
#include "SizeText.h"

#include <QEventLoop>
#include <QTimer>

#include <cstdio>

namespace vell::networking {

namespace {

// Whole seconds where the limit is a whole number of them, else tenths.
std::string Seconds(std::chrono::milliseconds limit)
{
    if (limit.count() % 1000 == 0)
        return std::to_string(limit.count() / 1000) + " s";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(limit.count()) / 1000.0);
    return text;
}

} // namespace

ReplyOutcome AwaitReply(QNetworkReply& reply, std::chrono::milliseconds limit)
{
    ReplyOutcome outcome;
    bool timedOut = false;
    bool tooLarge = false;
    // The loop ended by neither the reply nor the wait: the application is ending.
    bool stopped = false;
    // Qt holds no more than this of the body before it is read here.
    reply.setReadBufferSize(1024 * 1024);
    const auto take = [&] {
        outcome.body.append(reply.readAll());
        tooLarge = tooLarge || outcome.body.size() > kReplyCap;
        return !tooLarge;
    };
    if (!reply.isFinished()) {
        QEventLoop loop;
        QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(&reply, &QNetworkReply::metaDataChanged, &loop, [&] {
            const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > kReplyCap) {
                tooLarge = true;
                loop.quit();
            }
        });
        QObject::connect(&reply, &QNetworkReply::readyRead, &loop, [&] {
            if (tooLarge || !take())
                loop.quit();
        });
        QTimer whole;
        whole.setSingleShot(true);
        QObject::connect(&whole, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        whole.start(static_cast<int>(limit.count()));
        loop.exec();
        if (!reply.isFinished()) {
            stopped = !timedOut && !tooLarge;
            reply.disconnect(&loop);
            reply.abort();
        }
    }
    // An aborted reply, by this wait or from outside, is closed: what it held is no
    // answer, and reading it only draws Qt's warning.
    if (!tooLarge && !timedOut && reply.isOpen())
        take();
    const QNetworkReply::NetworkError error = reply.error();
    // An abort of Qt's own is the request's transfer timeout.
    timedOut = timedOut || error == QNetworkReply::TimeoutError ||
               (error == QNetworkReply::OperationCanceledError && !tooLarge && !stopped);
    if (tooLarge) {
        outcome.failure = "The reply passed the " + SizeText(kReplyCap) + " a reply may have";
        // Without the query, which may hold the credential.
        PrintLine("The reply of " + ConsoleUrl(reply.url().adjusted(QUrl::RemoveQuery)) + " passed the " +
                  SizeText(kReplyCap) + " a reply may have; the request was stopped.");
        outcome.body.clear();
    } else if (stopped) {
        outcome.failure = "The request was stopped before it was answered";
    } else if (timedOut) {
        outcome.failure = "The request timed out after " + Seconds(limit);
    } else if (BrokeOff(error)) {
        outcome.failure = WithoutUserInfo(reply.errorString().toStdString(), reply.url());
    } else {
        outcome.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    return outcome;
}

} // namespace vell::networking
