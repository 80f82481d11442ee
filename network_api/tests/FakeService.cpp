#include "FakeService.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

namespace vell::networking::testing {

namespace {

constexpr int kStartLimitMs = 10000;
constexpr int kControlLimitMs = 10000;

std::optional<std::string> OptionalText(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString().toStdString();
}

} // namespace

FakeService::FakeService(const std::string& root)
{
    QStringList arguments{QStringLiteral(VELL_FAKE_SERVICE_SCRIPT)};
    if (!root.empty())
        arguments << QStringLiteral("--root") << QString::fromStdString(root);
    process_.start(QStringLiteral(VELL_PYTHON3), arguments);
    if (!process_.waitForStarted(kStartLimitMs))
        throw std::runtime_error("fake service did not start: " + process_.errorString().toStdString());

    const QDeadlineTimer deadline(kStartLimitMs);
    while (!process_.canReadLine()) {
        if (deadline.hasExpired() || !process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            const std::string errors = process_.readAllStandardError().toStdString();
            process_.kill();
            process_.waitForFinished();
            throw std::runtime_error("fake service did not report its port: " + errors);
        }
    }
    const QByteArray line = process_.readLine().trimmed();
    bool ok = false;
    const uint port = line.startsWith("PORT ") ? line.mid(5).toUInt(&ok) : 0;
    if (!ok || port == 0 || port > 65535)
        throw std::runtime_error("fake service printed " + line.toStdString());
    port_ = static_cast<uint16_t>(port);
}

FakeService::~FakeService()
{
    // End of standard input stops the service.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(kControlLimitMs)) {
        process_.kill();
        process_.waitForFinished();
    }
}

std::string FakeService::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

void FakeService::script(const std::string& method, const std::string& path, const std::vector<FakeReply>& replies)
{
    QJsonArray list;
    for (const FakeReply& reply : replies) {
        QJsonObject item{
            {"status", reply.status},
            {"content_type", QString::fromStdString(reply.contentType)},
            {"delay_ms", reply.delayMs},
            {"mode", QString::fromStdString(reply.mode)},
            {"await_in_flight", reply.awaitInFlight},
            {"interval_ms", reply.intervalMs},
            {"piece_bytes", reply.pieceBytes},
        };
        if (reply.body)
            item.insert("body_b64", QString::fromLatin1(reply.body->toBase64()));
        if (reply.contentLength)
            item.insert("content_length", *reply.contentLength);
        list.append(item);
    }
    const QJsonObject script{
        {"method", QString::fromStdString(method)},
        {"path", QString::fromStdString(path)},
        {"replies", list},
    };
    Control_("POST", "/_control/script", QJsonDocument(script).toJson(QJsonDocument::Compact));
}

std::vector<LoggedRequest> FakeService::log()
{
    std::vector<LoggedRequest> requests;
    const QJsonArray entries = QJsonDocument::fromJson(Control_("GET", "/_control/log")).array();
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        LoggedRequest request;
        request.method = entry.value("method").toString().toStdString();
        request.path = entry.value("path").toString().toStdString();
        request.query = entry.value("query").toString().toStdString();
        request.contentType = OptionalText(entry.value("content_type"));
        request.authorization = OptionalText(entry.value("authorization"));
        request.body = QByteArray::fromBase64(entry.value("body_b64").toString().toLatin1());
        request.start = entry.value("start").toDouble();
        request.end = entry.value("end").toDouble();
        if (entry.value("status").isDouble())
            request.status = entry.value("status").toInt();
        requests.push_back(std::move(request));
    }
    return requests;
}

FakeServiceStats FakeService::stats()
{
    const QJsonObject object = QJsonDocument::fromJson(Control_("GET", "/_control/stats")).object();
    return {object.value("in_flight").toInt(), object.value("max_in_flight").toInt()};
}

void FakeService::waitForRequests(const std::string& pathPrefix, int count)
{
    const QByteArray prefix = QUrl::toPercentEncoding(QString::fromStdString(pathPrefix));
    const std::string path = "/_control/wait?prefix=" + prefix.toStdString() + "&count=" + std::to_string(count);
    const QJsonObject answer = QJsonDocument::fromJson(Control_("GET", path.c_str())).object();
    if (!answer.value("reached").toBool())
        throw std::runtime_error("the fake service did not see " + std::to_string(count) + " requests under " +
                                 pathPrefix);
}

void FakeService::reset()
{
    Control_("POST", "/_control/reset");
}

void FakeService::setLinkBytesPerSecond(double bytesPerSecond)
{
    QJsonObject link;
    link.insert("bytes_per_second", bytesPerSecond);
    Control_("POST", "/_control/link", QJsonDocument(link).toJson(QJsonDocument::Compact));
}

QByteArray FakeService::Control_(const char* method, const char* path, const QByteArray& body)
{
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(QString::fromStdString(baseUrl()) + QString::fromLatin1(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply = manager.sendCustomRequest(request, method, body);

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(kControlLimitMs);
    if (!reply->isFinished())
        loop.exec();

    if (!reply->isFinished() || reply->error() != QNetworkReply::NoError)
        throw std::runtime_error(std::string("fake service control ") + path + " failed: " +
                                 reply->errorString().toStdString());
    return reply->readAll();
}

} // namespace vell::networking::testing
