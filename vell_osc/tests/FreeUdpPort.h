#pragma once

// A UDP port that nothing listens on at the moment of asking, for tests that bind
// while other tests run beside them.
#include <QHostAddress>
#include <QUdpSocket>

#include <cstdint>
#include <stdexcept>

namespace osc_test {

inline uint16_t FreeUdpPort()
{
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no free UDP port: " + socket.errorString().toStdString());
    const uint16_t port = socket.localPort();
    socket.close();
    return port;
}

} // namespace osc_test
