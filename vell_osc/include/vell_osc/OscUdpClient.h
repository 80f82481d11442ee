#pragma once

#include <QAbstractSocket>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QUdpSocket;

namespace vell::osc {

// Sends lines of text, each encoded as one OSC message, as UDP datagrams. Its socket is
// bound by the first send to a port of the system's choosing. Used on one thread.
class OscUdpClient : public QObject {
    Q_OBJECT

public:
    OscUdpClient();
    ~OscUdpClient() override;

    // True when the whole datagram was written; false for a blank text, a null address or
    // a failed write (whose reason also comes as onError).
    bool Send(const QString& text, const QHostAddress& address, uint16_t port);

signals:
    void onError(QString errorDescription);

private slots:
    void onSocketError(QAbstractSocket::SocketError error);

private:
    std::unique_ptr<QUdpSocket> socket_;
};

} // namespace vell::osc
