#include "vell_networking/NetworkApiInterface2.h"

#include "AwaitReply.h"
#include "ConsoleLines.h"
#include "ConsoleUrl.h"
#include "HasControlCharacter.h"
#include "HttpAccessManager.h"

#include "vell_networking/ServiceSettings.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <chrono>

namespace vell::networking {

namespace {

// Every byte of the value but the unreserved ones percent-encoded, so that the server
// reads it as given: QUrlQuery would take a '%' for the start of an escape and send a
// '+', which servers read as a blank, as it is.
void AddItem(QUrlQuery& query, const QString& key, const QString& value)
{
    query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
}

void AddPaging(QUrlQuery& query, int page, int pageSize)
{
    AddItem(query, QStringLiteral("page"), QString::number(page));
    AddItem(query, QStringLiteral("size"), QString::number(pageSize));
    AddItem(query, QStringLiteral("ordering"), QStringLiteral("-upload_date"));
}

} // namespace

NetworkApiInterface2::NetworkApiInterface2(const QString& clientType, const QString& baseUrl)
    : baseUrl_(baseUrl, QUrl::TolerantMode), clientType_(clientType)
{
}

FileListResult NetworkApiInterface2::FileList(int page, int pageSize, ListingType type,
                                              const std::string& packageId) const
{
    QUrl url = ConstructUrl_(QUrl(QStringLiteral("license-files/filelist/")));
    QUrlQuery query;
    AddPaging(query, page, pageSize);
    AddItem(query, QStringLiteral("type"), type == ListingType::Show ? QStringLiteral("show") : QStringLiteral("package"));
    if (type == ListingType::Package)
        AddItem(query, QStringLiteral("package"), QString::fromStdString(packageId));
    url.setQuery(query);
    FileListResult result;
    PerformRequest_(url, result, RequestMethod::GET, AuthorizationHeaders_(), QByteArray());
    return result;
}

SecureLinksResult NetworkApiInterface2::SecureLinks(const QList<QString>& fileUuids, int page, int pageSize) const
{
    QUrl url = ConstructUrl_(QUrl(QStringLiteral("license-files/securelinks/")));
    QUrlQuery query;
    AddPaging(query, page, pageSize);
    for (const QString& uuid : fileUuids)
        AddItem(query, QStringLiteral("file_uuids[]"), uuid);
    url.setQuery(query);
    SecureLinksResult result;
    PerformRequest_(url, result, RequestMethod::GET, AuthorizationHeaders_(), QByteArray());
    return result;
}

QUrl NetworkApiInterface2::ConstructUrl_(const QUrl& relative) const
{
    return baseUrl_.resolved(relative);
}

QMap<QString, QString> NetworkApiInterface2::AuthorizationHeaders_() const
{
    return {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token_}};
}

void NetworkApiInterface2::PerformRequest_(const QUrl& url, Result& result, RequestMethod method,
                                           const QMap<QString, QString>& headers, const QByteArray& body) const
{
    // The manager owns the reply, so both end with this call even on a thread whose event
    // loop never runs again.
    HttpAccessManager manager;
    PrintLine("Performing request " + ConsoleUrl(url));
    QElapsedTimer clock;
    clock.start();

    QNetworkRequest request(url);
    for (auto header = headers.constBegin(); header != headers.constEnd(); ++header)
        request.setRawHeader(header.key().toUtf8(), header.value().toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // The time limit bounds the idle time (the transfer timeout) and the whole request.
    const std::chrono::milliseconds limit = GetServiceSettings().requestTimeout;
    request.setTransferTimeout(static_cast<int>(limit.count()));

    // A line break in a value (the token) would end its header early and start one of
    // its own; the value itself is not printed.
    for (auto header = headers.constBegin(); header != headers.constEnd(); ++header) {
        if (HasControlCharacter(header.value().toStdString())) {
            PrintLine("The request was not sent: its \"" + header.key().toStdString() +
                      "\" header holds a control character.");
            return;
        }
    }
    QNetworkReply* reply = nullptr;
    if (method == RequestMethod::GET)
        reply = manager.get(request);
    else if (method == RequestMethod::POST)
        reply = manager.post(request, body);
    // Any other method sends nothing: waiting for its reply would never end.
    if (reply != nullptr) {
        const ReplyOutcome outcome = AwaitReply(*reply, limit);
        result.Code(outcome.status);
        result.Response(outcome.body);
    }
    PrintLine("Request completed in " + std::to_string(clock.elapsed()) + " ms.");
}

} // namespace vell::networking
