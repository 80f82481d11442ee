#pragma once

#include <string>

namespace CL {

// What an OSC event sends: the message (address, then arguments separated by
// blanks) and the id of the network destination it goes to.
class OscProperties {
public:
    OscProperties() = default;
    OscProperties(std::string message, std::string networkId);

    const std::string& Message() const { return message_; }
    const std::string& NetworkId() const { return networkId_; }
    void SetMessage(std::string message) { message_ = std::move(message); }
    void SetNetworkId(std::string networkId) { networkId_ = std::move(networkId); }

    friend bool operator==(const OscProperties& a, const OscProperties& b);
    friend bool operator!=(const OscProperties& a, const OscProperties& b) { return !(a == b); }

private:
    std::string message_;
    std::string networkId_;
};

} // namespace CL
