/*
 * Describes one network destination as a plain value whose fields are read through getters and
 * replaced one at a time through setters. The setters store what they are given without checking
 * it, so a port or transport outside its range is kept as it is.
 */
#pragma once

#include <string>
#include <vector>

namespace CL {

// A destination of OSC events: id (what events name), display name, address,
// port and transport.
class NetworkPath {
public:
    static constexpr int kUdp = 0;
    static constexpr int kTcp = 1;

    NetworkPath() = default;
    NetworkPath(std::string networkId, std::string name, std::string ipAddress, int port, int transport = kUdp);

    // The string getters return references into this object: a later setter changes what they
    // show, and they must not outlive the object.
    const std::string& NetworkId() const { return networkId_; }
    const std::string& Name() const { return name_; }
    const std::string& IpAddress() const { return ipAddress_; }
    int Port() const { return port_; }
    // kUdp or kTcp.
    int Transport() const { return transport_; }
    void SetNetworkId(std::string networkId) { networkId_ = std::move(networkId); }
    void SetName(std::string name) { name_ = std::move(name); }
    void SetIpAddress(std::string ipAddress) { ipAddress_ = std::move(ipAddress); }
    void SetPort(int port) { port_ = port; }
    void SetTransport(int transport) { transport_ = transport; }

    friend bool operator==(const NetworkPath& a, const NetworkPath& b);
    friend bool operator!=(const NetworkPath& a, const NetworkPath& b) { return !(a == b); }

private:
    std::string networkId_;
    std::string name_;
    std::string ipAddress_;
    int port_ = 0;
    int transport_ = kUdp;
};

using NetworkPathVectorT = std::vector<NetworkPath>;

} // namespace CL
