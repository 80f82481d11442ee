#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QUdpSocket;

namespace vell::osc {

// The OSC server's socket: one datagramReceived signal per datagram, in arrival order.
class QUdpSocketWrapper : public QObject {
    Q_OBJECT

public:
    QUdpSocketWrapper();
    ~QUdpSocketWrapper() override;

    // Binds exclusively: on Linux the platform's default lets a second process share the
    // port, and the kernel would hand each datagram to one of the two.
    bool Bind(const QHostAddress& address, uint16_t port);
    void Close();
    // The port bound, 0 before.
    uint16_t LocalPort() const;
    QString ErrorString() const;

signals:
    void datagramReceived(QByteArray datagram);

private slots:
    void onReadyRead();

private:
    std::unique_ptr<QUdpSocket> socket_;
};

} // namespace vell::osc
