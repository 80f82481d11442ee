#pragma once

#include "vell_osc/OscProcInterface.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <memory>

namespace vell::osc {

class OscCommandProcessor;
class QUdpSocketWrapper;

// Listens for OSC messages on one UDP port of every local address and hands each
// datagram, read as one message, to the command dispatcher, which owns the sink. A
// datagram that is no message is reported on standard error and dropped; nothing is
// ever sent back. Lives on the thread that made it.
class OscServer : public QObject {
    Q_OBJECT

public:
    // Binds the port exclusively (0: one of the system's choosing) and writes
    // "****Opening port <port>" to standard output; a port that cannot be bound throws
    // std::runtime_error "Unable to bind to OSC server port <port>: <reason>".
    OscServer(unsigned short port, std::unique_ptr<OscProcInterface> sink);
    // Closes the port and writes "****Closing port <port>", then destroys the sink.
    ~OscServer() override;

    // The port bound.
    uint16_t Port() const { return port_; }

private slots:
    // Nothing leaves it: a failure is one line on standard error.
    void onDatagramReceived(QByteArray datagram);

private:
    std::unique_ptr<QUdpSocketWrapper> socket_;
    std::unique_ptr<OscCommandProcessor> processor_;
    uint16_t port_ = 0;
};

} // namespace vell::osc
