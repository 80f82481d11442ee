#pragma once

#include <QNetworkProxy>

#include <optional>

class QNetworkAccessManager;
class QUrl;

namespace vell::networking {

// How a request reaches its server through the proxies its manager or the application
// names (the system's, such as http_proxy and https_proxy), chosen as Qt's own reply
// chooses them: plain HTTP through the first proxy that forwards whole addresses or
// tunnels, HTTPS only through one that tunnels.
struct ProxyRoute {
    bool found = false;                             // false: no listed proxy can carry it
    QNetworkProxy tunnel = QNetworkProxy::NoProxy; // set on the socket
    std::optional<QNetworkProxy> forwarder;         // connected to; the request names the whole address
};

ProxyRoute ChooseProxyRoute(const QUrl& url, const QNetworkAccessManager* manager);

} // namespace vell::networking
