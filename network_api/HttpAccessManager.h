#pragma once

#include <QNetworkAccessManager>

namespace vell::networking {

// A network access manager whose HTTP and HTTPS replies are HttpReply objects, which
// this program reads off the connection itself so that a body of any framing reaches
// its reader in bounded slices (see HttpReply). Other schemes are Qt's own.
class HttpAccessManager : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;
};

} // namespace vell::networking
