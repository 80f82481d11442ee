/*
 * Separates broken connections from HTTP error statuses: a 404, which Qt reports as
 * ContentNotFoundError, gives false.
 */
#include "BrokeOff.h"

namespace vell::networking {

bool BrokeOff(QNetworkReply::NetworkError error)
{
    return (error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError) ||
           error == QNetworkReply::ProtocolFailure;
}

} // namespace vell::networking
