/*
 * Holds the settings of one network destination, moving its strings in, and compares two
 * destinations field by field.
 */
#include "vell_core/NetworkPath.h"

#include <tuple>

namespace CL {

NetworkPath::NetworkPath(std::string networkId, std::string name, std::string ipAddress, int port, int transport)
    : networkId_(std::move(networkId)), name_(std::move(name)), ipAddress_(std::move(ipAddress)), port_(port),
      transport_(transport)
{
}

bool operator==(const NetworkPath& a, const NetworkPath& b)
{
    // std::tie compares through references, so no string is copied; a different port alone makes
    // two paths unequal.
    return std::tie(a.networkId_, a.name_, a.ipAddress_, a.port_, a.transport_) ==
        std::tie(b.networkId_, b.name_, b.ipAddress_, b.port_, b.transport_);
}

} // namespace CL
