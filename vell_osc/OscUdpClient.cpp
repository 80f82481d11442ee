/*
 * Encodes a line of text as one OSC message, sends it as a single datagram and passes socket
 * errors on as readable text.
 */
#include "vell_osc/OscUdpClient.h"

#include "vell_osc/EncodeOscText.h"

#include <QUdpSocket>

namespace vell::osc {

OscUdpClient::OscUdpClient() : socket_(std::make_unique<QUdpSocket>())
{
    // Qt needs the type registered before a queued connection can carry it.
    qRegisterMetaType<QAbstractSocket::SocketError>();
    connect(socket_.get(), &QUdpSocket::errorOccurred, this, &OscUdpClient::onSocketError);
}

OscUdpClient::~OscUdpClient() = default;

bool OscUdpClient::Send(const QString& text, const QHostAddress& address, uint16_t port)
{
    // On Linux a datagram to the null address goes to this machine: refused instead.
    if (text.trimmed().isEmpty() || address.isNull())
        return false;
    const QByteArray packet = EncodeOscText(text);
    if (packet.isEmpty())
        return false;
    // writeDatagram returns -1 on failure, so this one comparison covers both an error and a short
    // write.
    return socket_->writeDatagram(packet, address, port) == packet.size();
}

void OscUdpClient::onSocketError(QAbstractSocket::SocketError error)
{
    // The error text is inserted last, so a "%1" inside it is not taken for a placeholder.
    emit onError(QStringLiteral("OSC Socket Error Occured (%1): %2")
                     .arg(static_cast<int>(error))
                     .arg(socket_->errorString()));
}

} // namespace vell::osc
