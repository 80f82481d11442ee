/*
 * Picks the way a request leaves the machine. Candidates come from the manager's proxy factory,
 * else from its own proxy, else from the application's settings, and the first one that can carry
 * the URL's scheme wins.
 */
#include "ProxyRoute.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QUrl>

namespace vell::networking {

namespace {

QList<QNetworkProxy> ProxiesFor(const QUrl& url, const QNetworkAccessManager* manager)
{
    const QNetworkProxyQuery query(url);
    if (manager != nullptr && manager->proxyFactory() != nullptr) {
        const QList<QNetworkProxy> listed = manager->proxyFactory()->queryProxy(query);
        // A factory that lists nothing is taken to mean a direct connection.
        return listed.isEmpty() ? QList<QNetworkProxy>{QNetworkProxy(QNetworkProxy::NoProxy)} : listed;
    }
    // DefaultProxy means that no proxy was set on this manager.
    if (manager != nullptr && manager->proxy().type() != QNetworkProxy::DefaultProxy)
        return {manager->proxy()};
    return QNetworkProxyFactory::proxyForQuery(query);
}

} // namespace

ProxyRoute ChooseProxyRoute(const QUrl& url, const QNetworkAccessManager* manager)
{
    const bool secure = url.scheme() == QLatin1String("https");
    for (const QNetworkProxy& proxy : ProxiesFor(url, manager)) {
        // The type is tested too, because an FTP caching proxy also has the caching capability.
        const bool forwards = (proxy.type() == QNetworkProxy::HttpProxy ||
                               proxy.type() == QNetworkProxy::HttpCachingProxy) &&
                              proxy.capabilities().testFlag(QNetworkProxy::CachingCapability);
        // An https request is not forwarded, as it needs an end-to-end tunnel; such a proxy is
        // passed over unless it can tunnel.
        if (!secure && forwards)
            return {true, QNetworkProxy(QNetworkProxy::NoProxy), proxy};
        if (proxy.type() == QNetworkProxy::NoProxy || proxy.capabilities().testFlag(QNetworkProxy::TunnelingCapability))
            return {true, proxy, std::nullopt};
    }
    // Reached when no candidate fits, for example https with only an HttpCachingProxy of default
    // capabilities.
    return {};
}

} // namespace vell::networking
