/*
 * Joins a UDP socket to the command processor: each datagram arrives as a signal, is parsed into a
 * message and is handed to the processor within the same slot call. The port is entered in the
 * process-wide registry once bound, and the destructor takes it out again.
 */
#include "vell_osc/OscServer.h"

#include "OwnListenPorts.h"
#include "vell_osc/OscCommandProcessor.h"
#include "vell_osc/QUdpSocketWrapper.h"
#include "vell_osc/ReadOscMessage.h"

#include <QDebug>
#include <QHostAddress>

#include <iostream>
#include <stdexcept>
#include <string>

namespace vell::osc {

OscServer::OscServer(unsigned short port, std::unique_ptr<OscProcInterface> sink)
    : socket_(std::make_unique<QUdpSocketWrapper>()),
      processor_(std::make_unique<OscCommandProcessor>(std::move(sink)))
{
    connect(socket_.get(), &QUdpSocketWrapper::datagramReceived, this, &OscServer::onDatagramReceived);
    if (!socket_->Bind(QHostAddress::Any, port)) {
        const std::string text = "Unable to bind to OSC server port " + std::to_string(port) + ": " +
                                 socket_->ErrorString().toStdString();
        qDebug().noquote() << QString::fromStdString(text);
        // The destructor does not run after a throwing constructor, so the registry must not hold
        // the port yet at this point.
        throw std::runtime_error(text);
    }
    // Asked of the socket because a requested port of 0 is replaced by one the system picks.
    port_ = socket_->LocalPort();
    detail::AddOwnListenPort(port_);
    std::cout << "****Opening port " << port_ << std::endl;
}

OscServer::~OscServer()
{
    socket_->Close();
    // Taken out after the socket is closed, so the port still counts as own for as long as it is
    // open.
    detail::RemoveOwnListenPort(port_);
    std::cout << "****Closing port " << port_ << std::endl;
    processor_.reset();
    socket_.reset();
}

void OscServer::onDatagramReceived(QByteArray datagram)
{
    // An exception must not escape a slot into Qt's event loop. Catching it here also lets the
    // server go on to the next datagram after a malformed one.
    try {
        std::size_t consumed = 0;
        const OscMessage message =
            ReadOscMessage(reinterpret_cast<const uint8_t*>(datagram.constData()),
                           static_cast<std::size_t>(datagram.size()), consumed);
        processor_->Process(message);
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
    } catch (...) {
        std::cerr << "Unknown error while reading an OSC datagram." << std::endl;
    }
}

} // namespace vell::osc
