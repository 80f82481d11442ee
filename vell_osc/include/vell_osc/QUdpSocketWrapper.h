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

    // Binds exclusively: a second bind of the port fails. Qt's default mode does the same
    // on Linux (it sets no SO_REUSEADDR there); the mode is named for the platforms whose
    // default shares the port, where the kernel would hand each datagram to one of two.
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
