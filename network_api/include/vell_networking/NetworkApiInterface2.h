#pragma once

#include "vell_networking/FileListResult.h"
#include "vell_networking/Result.h"
#include "vell_networking/SecureLinksResult.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <string>

namespace vell::networking {

// The token-based client of the web API: paged listings of files and secure download
// links under one base URL, each request authenticated with a bearer token. Requests
// block the calling thread in a local event loop (a QCoreApplication must exist) and end
// within the service settings' request time-out; a failure comes back as a status (0
// for one without an answer), never as an exception, apart from the listing replies
// that are JSON arrays. No caller of this program uses it; its callers give the base
// URL and the token.
class NetworkApiInterface2 {
public:
    enum class RequestMethod : int { GET = 0, POST = 1 };
    enum class ListingType : int { Show = 0, Package = 1 };

    // The base URL is parsed tolerantly.
    NetworkApiInterface2(const QString& clientType, const QString& baseUrl);

    void BaseUrl(const QUrl& baseUrl) { baseUrl_ = baseUrl; }
    void ClientType(const QString& clientType) { clientType_ = clientType; }
    void Token(const QString& token) { token_ = token; }

    // GET license-files/filelist/ with page, size, ordering=-upload_date and type: "show"
    // for the show listing, "package" for any other type; the package listing (type 1)
    // also sends package, the id read as UTF-8.
    FileListResult FileList(int page, int pageSize, ListingType type, const std::string& packageId) const;
    // GET license-files/securelinks/ with page, size, ordering=-upload_date and one
    // file_uuids[] per uuid, in order.
    SecureLinksResult SecureLinks(const QList<QString>& fileUuids, int page, int pageSize) const;

protected:
    // Sends one request with the headers (raw, UTF-8, in name order) and the content type
    // application/json, and fills result with its status and body. A method other than
    // GET and POST sends nothing and leaves status 0 and an empty body. Prints the URL
    // before and the time taken after; never the headers.
    void PerformRequest_(const QUrl& url, Result& result, RequestMethod method, const QMap<QString, QString>& headers,
                         const QByteArray& body) const;

private:
    // The base URL resolved with the relative one (RFC 3986).
    QUrl ConstructUrl_(const QUrl& relative) const;
    QMap<QString, QString> AuthorizationHeaders_() const;

    QUrl baseUrl_;
    QString clientType_; // sent by no request
    QString token_;
};

} // namespace vell::networking
