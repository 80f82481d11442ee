/*
 * Runs one HTTP exchange over a socket of its own and presents it as a QNetworkReply. The
 * constructor queues Connect_, which picks the route and opens the socket; SendRequest_ writes the
 * request once connected, and Pump_ feeds what arrives through the parser into buffer_, from which
 * readData serves the reader. A followed redirect drops the socket and goes back to Connect_ with
 * a new parser. Finish_ and Fail_ are the two ends, with done_ marking that one was reached.
 * Signal handlers may abort or delete the reply, so code that goes on after a signal checks a
 * QPointer first.
 */
#include "HttpReply.h"

#include "ProxyRoute.h"

#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <cstring>

namespace vell::networking {

namespace {

constexpr qint64 kSliceBytes = 64 * 1024;
// What the socket may hold before the connection waits: TCP then holds the sender back.
constexpr qint64 kSocketBufferBytes = 256 * 1024;

bool IsHttp(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The error Qt's reply gives for a status of 400 or more.
QNetworkReply::NetworkError ErrorOfStatus(int status)
{
    switch (status) {
    case 400:
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        // Codes without a case of their own fall into two groups: 502 gives UnknownServerError,
        // 422 gives UnknownContentError.
        return status > 500 ? QNetworkReply::UnknownServerError : QNetworkReply::UnknownContentError;
    }
}

QByteArray Verb(QNetworkAccessManager::Operation operation, const QNetworkRequest& request)
{
    switch (operation) {
    case QNetworkAccessManager::HeadOperation:
        return "HEAD";
    case QNetworkAccessManager::GetOperation:
        return "GET";
    case QNetworkAccessManager::PutOperation:
        return "PUT";
    case QNetworkAccessManager::PostOperation:
        return "POST";
    case QNetworkAccessManager::DeleteOperation:
        return "DELETE";
    default:
        return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    }
}

// Scheme, host and port, the port as the scheme implies it where none is written.
bool SameOrigin(const QUrl& a, const QUrl& b)
{
    const auto port = [](const QUrl& url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); };
    return a.scheme() == b.scheme() && a.host() == b.host() && port(a) == port(b);
}

// The headers that carry the user's credentials, which no other origin may see.
const char* const kCredentialHeaders[] = {"Authorization", "Cookie"};

QNetworkRequest::RedirectPolicy PolicyOf(const QNetworkRequest& request, const QNetworkAccessManager* manager)
{
    // The request's own attribute wins over the manager's policy.
    const QVariant policy = request.attribute(QNetworkRequest::RedirectPolicyAttribute);
    if (policy.isValid())
        return static_cast<QNetworkRequest::RedirectPolicy>(policy.toInt());
    return manager != nullptr ? manager->redirectPolicy() : QNetworkRequest::NoLessSafeRedirectPolicy;
}

} // namespace

HttpReply::HttpReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QByteArray body,
                     QNetworkAccessManager* manager)
    : QNetworkReply(manager), operation_(operation), body_(std::move(body)),
      redirectPolicy_(PolicyOf(request, manager)), manager_(manager)
{
    setRequest(request);
    setUrl(request.url());
    setOperation(operation);
    // QIODevice refuses to read from a device that is not open, so this comes before there is any
    // data.
    open(QIODevice::ReadOnly);

    // The request's own timeout wins over the manager's. When neither is set the interval is 0,
    // which the places that start the timer take as no timeout; a QTimer started with 0 would fire
    // at once.
    const int timeout = request.transferTimeout() > 0 ? request.transferTimeout()
                                                      : (manager != nullptr ? manager->transferTimeout() : 0);
    idle_.setSingleShot(true);
    idle_.setInterval(timeout);
    // Qt's reply ends a transfer that stalls for this long as an abort does.
    connect(&idle_, &QTimer::timeout, this,
            [this] { Fail_(OperationCanceledError, QStringLiteral("Operation canceled")); });
    // From the caller's event loop: a thread that Qt did not start has no event
    // dispatcher, which the socket needs, before its first loop.
    QMetaObject::invokeMethod(this, &HttpReply::Connect_, Qt::QueuedConnection);
}

HttpReply::~HttpReply()
{
    // The socket goes with this object's children, after this object has stopped being one.
    if (socket_ != nullptr)
        socket_->disconnect(this);
}

void HttpReply::abort()
{
    // Once the reply has ended, abort() changes nothing, and body bytes still in buffer_ stay
    // readable.
    if (done_)
        return;
    QNetworkReply::close();
    buffer_.clear();
    Fail_(OperationCanceledError, QStringLiteral("Operation canceled"));
}

qint64 HttpReply::bytesAvailable() const
{
    // QIODevice may have moved bytes into its own buffer already, and the base class counts those.
    return QNetworkReply::bytesAvailable() + buffer_.size();
}

void HttpReply::setReadBufferSize(qint64 size)
{
    QNetworkReply::setReadBufferSize(size);
    // A larger limit may make room again, and the socket does not repeat readyRead for bytes it
    // has already announced.
    QueuePump_();
}

qint64 HttpReply::readData(char* data, qint64 maxSize)
{
    // QIODevice takes 0 as nothing yet and -1 as the end. A finished reply therefore hands out the
    // rest of buffer_ before it reports the end.
    if (buffer_.isEmpty())
        return done_ ? -1 : 0;
    const qint64 count = std::min<qint64>(maxSize, buffer_.size());
    std::memcpy(data, buffer_.constData(), static_cast<size_t>(count));
    buffer_.remove(0, static_cast<qsizetype>(count));
    // Reading made room for more. The pump is queued, not called, so that readyRead is not emitted
    // from inside the reader's own read().
    QueuePump_();
    return count;
}

void HttpReply::Connect_()
{
    // The reply may have been aborted between the constructor and this queued call.
    if (done_)
        return;
    const QUrl& address = url();
    if (!IsHttp(address)) {
        Fail_(ProtocolUnknownError, QStringLiteral("Protocol \"%1\" is unknown").arg(address.scheme()));
        return;
    }
    // The route depends on the address, so it is chosen anew after each followed redirect.
    const ProxyRoute route = ChooseProxyRoute(address, manager_);
    if (!route.found) {
        Fail_(ProxyNotFoundError, QStringLiteral("No suitable proxy found"));
        return;
    }
    forwarder_ = route.forwarder;
    // Each connection gets a fresh parser. It is told of a HEAD request because the answer to one
    // has no body even when it announces a length.
    parser_ = std::make_unique<HttpResponseParser>(operation_ == QNetworkAccessManager::HeadOperation);
    peerClosed_ = false;
    const bool secure = address.scheme() == QLatin1String("https");
    const auto port = static_cast<quint16>(address.port(secure ? 443 : 80));
    QSslSocket* secureSocket = secure ? new QSslSocket(this) : nullptr;
    socket_ = secure ? secureSocket : new QTcpSocket(this);
    socket_->setProxy(route.tunnel);
    // Without a limit the socket would go on buffering while Pump_ pauses, and the sender would
    // never be held back.
    socket_->setReadBufferSize(kSocketBufferBytes);
    connect(socket_, &QAbstractSocket::readyRead, this, &HttpReply::Pump_);
    connect(socket_, &QAbstractSocket::errorOccurred, this, &HttpReply::OnSocketError_);
    connect(socket_, &QAbstractSocket::disconnected, this, &HttpReply::OnPeerClosed_);
    connect(socket_, &QAbstractSocket::bytesWritten, this, [this] {
        if (idle_.interval() > 0)
            idle_.start();
    });
    // The timer starts before the connection does, so name lookup, connecting and the TLS
    // handshake count towards the timeout; later each write and each slice read restarts it.
    if (idle_.interval() > 0)
        idle_.start();
    if (secure) {
        // The request's TLS settings, as Qt's reply takes them: the system's by default.
        secureSocket->setSslConfiguration(request().sslConfiguration());
        connect(secureSocket, &QSslSocket::encrypted, this, &HttpReply::SendRequest_);
        secureSocket->connectToHostEncrypted(address.host(), port);
    } else {
        connect(socket_, &QAbstractSocket::connected, this, &HttpReply::SendRequest_);
        // With a forwarder the socket goes to the proxy, and RequestBytes_ names the real server
        // in the request line.
        if (forwarder_)
            socket_->connectToHost(forwarder_->hostName(), forwarder_->port());
        else
            socket_->connectToHost(address.host(), port);
    }
}

void HttpReply::SendRequest_()
{
    if (socket_ != nullptr)
        socket_->write(RequestBytes_());
}

QByteArray HttpReply::RequestBytes_() const
{
    // The path and query as Qt's reply sends them: encoded, "." and ".." resolved.
    QUrl target = url();
    QUrl::FormattingOptions format = QUrl::RemoveFragment | QUrl::FullyEncoded;
    // A forwarding proxy is given the whole address, the server itself only the path.
    if (forwarder_)
        format |= QUrl::RemoveUserInfo;
    else
        format |= QUrl::RemoveScheme | QUrl::RemoveAuthority;
    if (target.path().isEmpty())
        target.setPath(QStringLiteral("/"));
    else
        format |= QUrl::NormalizePathSegments;
    const QNetworkRequest& asked = request();
    QByteArray bytes = Verb(operation_, asked) + ' ' + target.toEncoded(format) + " HTTP/1.1\r\n";
    bytes += "Host: " + url().authority(QUrl::RemoveUserInfo | QUrl::FullyEncoded).toLatin1() + "\r\n";
    if (forwarder_ && !forwarder_->user().isEmpty())
        bytes += "Proxy-Authorization: Basic " +
                 (forwarder_->user() + QLatin1Char(':') + forwarder_->password()).toUtf8().toBase64() + "\r\n";
    // These three headers are written by this method itself; the caller's copies could contradict
    // them.
    for (const QByteArray& name : asked.rawHeaderList()) {
        const QByteArray lower = name.toLower();
        if (lower != "host" && lower != "content-length" && lower != "connection")
            bytes += name + ": " + asked.rawHeader(name) + "\r\n";
    }
    if (!asked.hasRawHeader("User-Agent"))
        bytes += "User-Agent: Mozilla/5.0\r\n";
    // A POST or PUT without a body still announces a length of 0, while a GET without one sends no
    // length.
    if (!body_.isEmpty() || operation_ == QNetworkAccessManager::PostOperation ||
        operation_ == QNetworkAccessManager::PutOperation)
        bytes += "Content-Length: " + QByteArray::number(body_.size()) + "\r\n";
    // One request per connection: the response's end is never in doubt.
    bytes += "Connection: close\r\n\r\n";
    return bytes + body_;
}

void HttpReply::QueuePump_()
{
    // One queued pump is enough for any number of reads. An empty socket still needs one when the
    // peer has closed, as Pump_ is what then ends the reply.
    if (done_ || socket_ == nullptr || pumpQueued_ || (socket_->bytesAvailable() == 0 && !peerClosed_))
        return;
    pumpQueued_ = true;
    QMetaObject::invokeMethod(this, &HttpReply::Pump_, Qt::QueuedConnection);
}

void HttpReply::Pump_()
{
    pumpQueued_ = false;
    // Room is checked before a slice is read, not within it: with a limit of 65536 and 65535 bytes
    // buffered, another 65536 are still taken, so buffer_ can pass the limit by almost one slice.
    // A limit of 0 means none.
    while (!done_ && socket_ != nullptr && (readBufferSize() == 0 || buffer_.size() < readBufferSize())) {
        const QByteArray bytes = socket_->read(kSliceBytes);
        if (bytes.isEmpty())
            break;
        if (idle_.interval() > 0)
            idle_.start();
        // One slice can hold the head and the start of the body, or the whole reply, so the state
        // may go from Head straight to Done. OnHead_ runs before Deliver_ so that the reader knows
        // the status before its first readyRead.
        const bool headBefore = parser_->GetState() == HttpResponseParser::State::Head;
        const qsizetype had = buffer_.size();
        parser_->Feed(bytes, buffer_);
        const HttpResponseParser::State state = parser_->GetState();
        if (headBefore && (state == HttpResponseParser::State::Body || state == HttpResponseParser::State::Done) &&
            !OnHead_())
            return;
        // Body decoded ahead of an error or the end is handed over first. After false this object
        // may be gone, so no member is touched.
        if (!Deliver_(had))
            return;
        if (state == HttpResponseParser::State::Failed) {
            Fail_(ProtocolFailure, QStringLiteral("The server's reply cannot be read: %1")
                                       .arg(QString::fromStdString(parser_->Failure())));
            return;
        }
        if (state == HttpResponseParser::State::Done) {
            Finish_();
            return;
        }
    }
    // Bytes still on the socket mean that the loop stopped at a full buffer; the next read queues
    // another pump. The parser hears of the connection's end only after it has had all of them.
    if (done_ || socket_ == nullptr || !peerClosed_ || socket_->bytesAvailable() > 0)
        return;
    // This completes a body that runs until the connection closes; with any other framing the
    // reply was cut short.
    parser_->End();
    if (parser_->GetState() == HttpResponseParser::State::Done)
        Finish_();
    else
        Fail_(RemoteHostClosedError, QStringLiteral("Connection closed"));
}

bool HttpReply::OnHead_()
{
    // Redirects are dealt with first, so that the status and headers of a followed one never show
    // on this reply.
    if (Redirect_())
        return false;
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, parser_->Status());
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, parser_->Reason());
    bool chunked = false;
    for (const auto& [name, value] : parser_->HeaderFields()) {
        // Repeated fields are joined: values "a" and "b" become "a, b".
        const QByteArray before = rawHeader(name);
        setRawHeader(name, before.isEmpty() ? value : before + ", " + value);
        chunked = chunked || name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0;
    }
    const QVariant length = header(QNetworkRequest::ContentLengthHeader);
    // With a Transfer-Encoding the announced length does not describe the body, and the parser
    // ignores it as well.
    total_ = length.isValid() && !chunked ? length.toLongLong() : -1;
    const QPointer<HttpReply> alive(this);
    emit metaDataChanged();
    return alive && !done_;
}

bool HttpReply::Redirect_()
{
    const int status = parser_->Status();
    QByteArray location;
    // Among several Location fields the last one counts.
    for (const auto& [name, value] : parser_->HeaderFields())
        if (name.compare("Location", Qt::CaseInsensitive) == 0)
            location = value;
    // A 302 without a Location, for example, is handed to the caller as the answer.
    if (!IsRedirect(status) || location.isEmpty() || redirectPolicy_ == QNetworkRequest::ManualRedirectPolicy)
        return false;
    // The redirect's own body is no part of the answer, whether it is followed or refused.
    buffer_.clear();
    const QUrl target = url().resolved(QUrl::fromEncoded(location));
    const bool downgrade = url().scheme() == QLatin1String("https") && target.scheme() == QLatin1String("http");
    const bool otherOrigin = !SameOrigin(target, url());
    if (!IsHttp(target)) {
        // With a maximum of 2, two redirects are followed and the third ends here.
        Fail_(ProtocolUnknownError, QStringLiteral("Protocol \"%1\" is unknown").arg(target.scheme()));
    } else if (redirects_ >= request().maximumRedirectsAllowed()) {
        Fail_(TooManyRedirectsError, QStringLiteral("Too many redirects"));
    } else if ((downgrade && redirectPolicy_ != QNetworkRequest::UserVerifiedRedirectPolicy) ||
               (otherOrigin && redirectPolicy_ == QNetworkRequest::SameOriginRedirectPolicy)) {
        Fail_(InsecureRedirectError, QStringLiteral("Insecure redirect"));
    } else {
        // A 307 or 308 keeps the method and the body, and a HEAD stays a HEAD through each of
        // these statuses.
        ++redirects_;
        // As browsers do: a 303, and a 301 or 302 after a POST, go on as a GET without body.
        if ((status == 303 && operation_ != QNetworkAccessManager::HeadOperation) ||
            ((status == 301 || status == 302) && operation_ == QNetworkAccessManager::PostOperation)) {
            operation_ = QNetworkAccessManager::GetOperation;
            setOperation(operation_);
            body_.clear();
        }
        // As curl and browsers do: the credentials were given for this origin only, and
        // stay dropped should a later redirect come back to it.
        if (otherOrigin) {
            QNetworkRequest asked = request();
            // A null value removes the header from the request, which RequestBytes_ reads again
            // for the next connection.
            for (const char* name : kCredentialHeaders)
                asked.setRawHeader(name, QByteArray());
            setRequest(asked);
        }
        // The old socket is gone and the new address set before the signal, so a handler sees the
        // state of the next request; one that aborts keeps Connect_ from running.
        DropSocket_();
        setUrl(target);
        const QPointer<HttpReply> alive(this);
        emit redirected(target);
        if (alive && !done_)
            Connect_();
    }
    return true;
}

bool HttpReply::Deliver_(qsizetype had)
{
    if (buffer_.size() <= had)
        return true;
    // Counts decoded body bytes, without the sizes and line ends of the chunks.
    received_ += buffer_.size() - had;
    const QPointer<HttpReply> alive(this);
    emit readyRead();
    if (!alive || done_)
        return false;
    emit downloadProgress(received_, total_);
    return alive && !done_;
}

void HttpReply::OnSocketError_(QAbstractSocket::SocketError error)
{
    if (done_ || socket_ == nullptr)
        return;
    // Taken now because Fail_ drops the socket.
    const QString text = socket_->errorString();
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
        // The end of a response framed by the connection's end, or one cut short: what is
        // still buffered is read first.
        OnPeerClosed_();
        return;
    case QAbstractSocket::ConnectionRefusedError:
        Fail_(ConnectionRefusedError, QStringLiteral("Connection refused"));
        return;
    case QAbstractSocket::HostNotFoundError:
        Fail_(HostNotFoundError, QStringLiteral("Host %1 not found").arg(url().host()));
        return;
    case QAbstractSocket::SocketTimeoutError:
        Fail_(TimeoutError, text);
        return;
    case QAbstractSocket::SslHandshakeFailedError:
        Fail_(SslHandshakeFailedError, QStringLiteral("SSL handshake failed: %1").arg(text));
        return;
    case QAbstractSocket::ProxyConnectionRefusedError:
        Fail_(ProxyConnectionRefusedError, text);
        return;
    case QAbstractSocket::ProxyConnectionClosedError:
        Fail_(ProxyConnectionClosedError, text);
        return;
    case QAbstractSocket::ProxyNotFoundError:
        Fail_(ProxyNotFoundError, text);
        return;
    case QAbstractSocket::ProxyConnectionTimeoutError:
        Fail_(ProxyTimeoutError, text);
        return;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        Fail_(ProxyAuthenticationRequiredError, text);
        return;
    default:
        Fail_(UnknownNetworkError, text);
        return;
    }
}

void HttpReply::OnPeerClosed_()
{
    // The flag outlasts this call: if the reader's buffer is full, a later pump finds it and ends
    // the reply.
    peerClosed_ = true;
    Pump_();
}

void HttpReply::Finish_()
{
    // Set before the signals, so that an abort() from a handler does nothing.
    done_ = true;
    idle_.stop();
    DropSocket_();
    setFinished(true);
    const QPointer<HttpReply> alive(this);
    const int status = parser_->Status();
    // An error status still has a body, which was delivered before this and can be read on after
    // the error.
    if (status >= 400) {
        const NetworkError code = ErrorOfStatus(status);
        setError(code, QStringLiteral("Error transferring %1 - server replied: %2")
                           .arg(url().toString(), QString::fromLatin1(parser_->Reason())));
        emit errorOccurred(code);
    }
    if (alive)
        emit readChannelFinished();
    if (alive)
        emit finished();
}

void HttpReply::Fail_(NetworkError code, const QString& text)
{
    if (done_)
        return;
    // Set first, so that whatever the steps below set off finds the reply already ended and cannot
    // report a second outcome.
    done_ = true;
    idle_.stop();
    DropSocket_();
    setError(code, text);
    // Comes before the signals so that isFinished() is true in their handlers.
    setFinished(true);
    const QPointer<HttpReply> alive(this);
    emit errorOccurred(code);
    if (alive)
        emit readChannelFinished();
    if (alive)
        emit finished();
}

void HttpReply::DropSocket_()
{
    if (socket_ == nullptr)
        return;
    // abort() can emit disconnected at once, which would otherwise run OnPeerClosed_ on a
    // connection being given up.
    socket_->disconnect(this);
    socket_->abort();
    // Possibly inside one of its own signals.
    socket_->deleteLater();
    socket_ = nullptr;
}

} // namespace vell::networking
