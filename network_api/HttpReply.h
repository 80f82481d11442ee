#pragma once

#include "HttpResponseParser.h"

#include <QAbstractSocket>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

namespace vell::networking {

// The reply to one HTTP or HTTPS request, read off its connection by this program in
// slices of 64 KiB, each decoded and handed to the reader (readyRead, downloadProgress)
// before the next is read; while the reader leaves the read buffer full, nothing more is
// read from the connection. Qt's own reader takes a chunk of a chunked body in one go for
// as long as the connection has bytes waiting and hands the reply nothing meanwhile, so
// that one endless chunk sent fast fills memory before any reader can count it.
//
// Where callers look it answers as Qt's reply does: the status and reason attributes,
// the header fields, the errors and their texts (a status of 400 or more is an error
// "Error transferring <url> - server replied: <reason>"), the request's transfer timeout
// (ending as an abort does), redirects by the manager's policy, and abort().
class HttpReply : public QNetworkReply {
    Q_OBJECT
public:
    // body: what the request sends (a POST's bytes); manager: the parent, whose redirect
    // policy and transfer timeout apply where the request sets none.
    HttpReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QByteArray body,
              QNetworkAccessManager* manager);
    ~HttpReply() override;

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }
    void setReadBufferSize(qint64 size) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    void Connect_();
    void SendRequest_();
    QByteArray RequestBytes_() const;
    // Reads, decodes and hands over what the connection holds while the buffer has room.
    void Pump_();
    void QueuePump_();
    // The head of the final response has come; false when the reply has moved on (a
    // redirect followed or refused) or was ended by a reader.
    bool OnHead_();
    // A redirect this reply follows or refuses; false when the response is the answer.
    bool Redirect_();
    // Emits readyRead and downloadProgress for the body beyond had bytes; false when a
    // reader ended the reply meanwhile.
    bool Deliver_(qsizetype had);
    void OnSocketError_(QAbstractSocket::SocketError error);
    void OnPeerClosed_();
    void Finish_();
    void Fail_(NetworkError code, const QString& text);
    void DropSocket_();

    QNetworkAccessManager::Operation operation_;
    QByteArray body_;
    const QNetworkRequest::RedirectPolicy redirectPolicy_;
    QAbstractSocket* socket_ = nullptr; // a child; a QSslSocket for HTTPS
    std::unique_ptr<HttpResponseParser> parser_;
    QByteArray buffer_;   // body not yet read
    qint64 received_ = 0; // body bytes handed over
    qint64 total_ = -1;   // as announced; -1 when unknown
    int redirects_ = 0;
    bool peerClosed_ = false;
    bool pumpQueued_ = false;
    bool done_ = false;
    QTimer idle_; // the transfer timeout
};

} // namespace vell::networking
