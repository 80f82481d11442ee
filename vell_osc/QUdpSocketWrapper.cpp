/*
 * Turns a UDP socket's readiness notice into one signal per waiting datagram; binding, closing and
 * error text pass straight through to the socket.
 */
#include "vell_osc/QUdpSocketWrapper.h"

#include <QUdpSocket>

namespace vell::osc {

QUdpSocketWrapper::QUdpSocketWrapper() : socket_(std::make_unique<QUdpSocket>())
{
    connect(socket_.get(), &QUdpSocket::readyRead, this, &QUdpSocketWrapper::onReadyRead);
}

// Defined where QUdpSocket is a complete type, which unique_ptr needs to delete it; the header
// only declares the class.
QUdpSocketWrapper::~QUdpSocketWrapper() = default;

bool QUdpSocketWrapper::Bind(const QHostAddress& address, uint16_t port)
{
    return socket_->bind(address, port, QAbstractSocket::DontShareAddress);
}

void QUdpSocketWrapper::Close()
{
    socket_->close();
}

uint16_t QUdpSocketWrapper::LocalPort() const
{
    return socket_->localPort();
}

QString QUdpSocketWrapper::ErrorString() const
{
    return socket_->errorString();
}

void QUdpSocketWrapper::onReadyRead()
{
    // One readyRead can stand for several datagrams, so the queue is drained; after a single read
    // the others would be left waiting.
    while (socket_->hasPendingDatagrams()) {
        // Negative when the socket has nothing to give after all.
        const qint64 size = socket_->pendingDatagramSize();
        // Zero is a valid size: an empty datagram is still read and passed on.
        if (size < 0)
            break;
        QByteArray datagram(static_cast<qsizetype>(size), Qt::Uninitialized);
        const qint64 read = socket_->readDatagram(datagram.data(), size);
        if (read < 0)
            break;
        // The buffer was allocated uninitialized, so anything past the bytes actually read must be
        // cut off.
        datagram.truncate(static_cast<qsizetype>(read));
        emit datagramReceived(datagram);
    }
}

} // namespace vell::osc
