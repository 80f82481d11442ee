/*
 * Chooses the reply class by the URL's scheme.
 */
#include "HttpAccessManager.h"

#include "HttpReply.h"

namespace vell::networking {

QNetworkReply* HttpAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                QIODevice* outgoingData)
{
    const QString scheme = request.url().scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    // The body is read whole here, so the reply does not depend on the caller's device afterwards;
    // the manager becomes its parent.
    return new HttpReply(operation, request, outgoingData != nullptr ? outgoingData->readAll() : QByteArray(), this);
}

} // namespace vell::networking
