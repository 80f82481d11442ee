#include "AwaitReply.h"
#include "HttpAccessManager.h"
#include "SanitizerAllowance.h"
#include "ServiceTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>

namespace vell::networking::testing {
namespace {

using HttpReplyTest = ServiceTest;

constexpr qint64 kMiB = 1024 * 1024;

struct Ended {
    QNetworkReply::NetworkError error;
    QString errorText;
    int status;
    QByteArray body;
    QUrl url;
};

// Runs reply to its end (30 s at most) and reads its body at the end.
Ended RunToEnd(QNetworkReply* reply)
{
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_TRUE(reply->isFinished());
    return {reply->error(), reply->errorString(),
            reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(), reply->url()};
}

QByteArray TlsFile(const char* name)
{
    QFile file(QStringLiteral(VELL_TEST_TLS_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

QSslCertificate LoopbackCertificate()
{
    return QSslCertificate(TlsFile("loopback-cert.pem"));
}

// A TLS server on 127.0.0.1, in this thread's event loop, that answers every request
// with response and closes the connection.
class LoopbackTlsServer {
public:
    explicit LoopbackTlsServer(QByteArray response) : response_(std::move(response))
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(LoopbackCertificate());
        configuration.setPrivateKey(QSslKey(TlsFile("loopback-key.pem"), QSsl::Rsa));
        server_.setSslConfiguration(configuration);
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                request_ += socket->readAll();
                if (request_.contains("\r\n\r\n")) {
                    socket->write(response_);
                    socket->disconnectFromHost();
                }
            });
        });
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
    }

    QString Url(const char* host, const char* path) const
    {
        return QStringLiteral("https://%1:%2%3")
            .arg(QLatin1String(host))
            .arg(server_.serverPort())
            .arg(QLatin1String(path));
    }

private:
    QSslServer server_;
    QByteArray response_;
    QByteArray request_;
};

// The cap is counted by the bytes the reply hands over, whatever the body's framing: the
// reader stops it within a read buffer of the cap, having read no more than that.
TEST_F(HttpReplyTest, AnEndlessBodyIsStoppedAtTheCapWhateverItsFraming)
{
    FakeReply endless{200, QByteArray(R"({"files": [)"), "application/json", 0, "endless"};
    // Unpaced: a sender faster than its reader, which Qt's own reader never leaves.
    endless.pieceBytes = 1024 * 1024;
    FakeReply chunked = endless;
    chunked.mode = "chunked endless";
    const struct {
        const char* name;
        FakeReply reply;
    } rows[] = {
        {"one endless chunk", chunked},
        {"to the connection's end", endless},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        service->reset();
        service->script("GET", "/listing", {row.reply});
        RestartCapture();
        HttpAccessManager manager;
        QNetworkReply* reply =
            manager.get(QNetworkRequest(QUrl(QString::fromStdString(service->baseUrl() + "/listing"))));
        qint64 handedOver = 0;
        QObject::connect(reply, &QNetworkReply::downloadProgress, [&](qint64 received, qint64) {
            handedOver = std::max(handedOver, received);
        });
        QElapsedTimer clock;
        clock.start();
        const ReplyOutcome outcome = AwaitReply(*reply, std::chrono::milliseconds(60000));
        EXPECT_LT(clock.elapsed(), 5000 * sanitizer_allowance::kTimeFactor);
        EXPECT_EQ(outcome.failure, "The reply passed the 8 MiB a reply may have");
        EXPECT_EQ(outcome.status, 0);
        EXPECT_TRUE(outcome.body.isEmpty());
        // Beyond the cap by no more than the reader's buffer of 1 MiB and two slices.
        EXPECT_GT(handedOver, 8 * kMiB);
        EXPECT_LE(handedOver, 9 * kMiB + 128 * 1024);
        EXPECT_EQ(OutLines(), std::vector<std::string>{"The reply of " + service->baseUrl() +
                                                       "/listing passed the 8 MiB a reply may have; the request was "
                                                       "stopped."});
    }
}

// Nothing more is read off the connection while the reader leaves its read buffer full:
// while the reader takes nothing, what waits for it stays within the buffer and a slice.
TEST_F(HttpReplyTest, NothingIsReadBeyondTheReadBuffer)
{
    const QByteArray body(4 * kMiB, 'x');
    service->script("GET", "/big", {{200, body, "application/octet-stream"}});
    HttpAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(QString::fromStdString(service->baseUrl() + "/big"))));
    reply->setReadBufferSize(64 * 1024);
    qint64 mostWaiting = 0;
    bool reading = false;
    QByteArray read;
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        mostWaiting = std::max(mostWaiting, reply->bytesAvailable());
        if (reading)
            read += reply->readAll();
    });
    // Once the first bytes have waited a while untaken, the reader takes everything.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] {
        QTimer::singleShot(200, reply, [&] {
            reading = true;
            read += reply->readAll();
        });
    });
    const Ended ended = RunToEnd(reply);
    EXPECT_EQ(ended.error, QNetworkReply::NoError) << ended.errorText.toStdString();
    EXPECT_EQ(read + ended.body, body);
    EXPECT_LE(mostWaiting, 128 * 1024);
}

// Redirects are followed as Qt's reply follows them by default: a POST goes on as a GET
// after a 302 and keeps its method and body after a 307; a loop ends at the limit.
TEST_F(HttpReplyTest, RedirectsAreFollowedAsQtFollowsThem)
{
    FakeReply found{302, QByteArray("moved")};
    found.headers = {{"Location", "/target"}};
    FakeReply temporary{307, QByteArray("moved")};
    temporary.headers = {{"Location", service->baseUrl() + "/target"}};
    FakeReply loop{302, QByteArray("again")};
    loop.headers = {{"Location", "/loop"}};
    const struct {
        const char* name;
        const char* path;
        bool post;
        QNetworkReply::NetworkError error;
        int status;
        QByteArray body;
        std::vector<std::string> methods; // of the requests the service saw
    } rows[] = {
        {"302 after a POST", "/found", true, QNetworkReply::NoError, 200, "got it", {"POST", "GET"}},
        {"307 after a POST", "/temporary", true, QNetworkReply::NoError, 201, "posted", {"POST", "POST"}},
        {"a loop", "/loop", false, QNetworkReply::TooManyRedirectsError, 0, "", {"GET", "GET", "GET"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        service->reset();
        service->script("GET", "/target", {{200, QByteArray("got it")}});
        service->script("POST", "/target", {{201, QByteArray("posted")}});
        service->script("POST", "/found", {found});
        service->script("POST", "/temporary", {temporary});
        service->script("GET", "/loop", {loop});
        HttpAccessManager manager;
        QNetworkRequest request(QUrl(QString::fromStdString(service->baseUrl() + row.path)));
        request.setMaximumRedirectsAllowed(2);
        QNetworkReply* reply = row.post ? manager.post(request, QByteArray("the body")) : manager.get(request);
        const Ended ended = RunToEnd(reply);
        EXPECT_EQ(ended.error, row.error) << ended.errorText.toStdString();
        EXPECT_EQ(ended.status, row.status);
        EXPECT_EQ(ended.body, row.body);
        const std::vector<LoggedRequest> log = service->log();
        std::vector<std::string> methods;
        for (const LoggedRequest& request : log)
            methods.push_back(request.method);
        EXPECT_EQ(methods, row.methods);
        if (row.methods.size() == 2 && row.methods[1] == "POST") {
            EXPECT_EQ(log[1].body, QByteArray("the body"));
        }
        if (row.error == QNetworkReply::NoError) {
            EXPECT_EQ(ended.url.path(), QStringLiteral("/target"));
        }
    }
}

// HTTPS is read the same way, under the request's TLS settings: a server whose
// certificate they do not trust is refused, and so is a trusted certificate that names
// another host than the one asked for ("localhost" reaches the server made for 127.0.0.1).
TEST_F(HttpReplyTest, HttpsRepliesAreReadUnderTheRequestsTlsSettings)
{
    LoopbackTlsServer server("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n");
    const struct {
        const char* name;
        const char* host;
        bool trusted; // the certificate is added to the request's authorities
        bool accepted;
    } rows[] = {
        {"trusted", "127.0.0.1", true, true},
        {"untrusted", "127.0.0.1", false, false},
        {"trusted, another host's name", "localhost", true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QNetworkRequest request(QUrl(server.Url(row.host, "/listing")));
        if (row.trusted) {
            QSslConfiguration configuration = request.sslConfiguration();
            configuration.addCaCertificate(LoopbackCertificate());
            request.setSslConfiguration(configuration);
        }
        HttpAccessManager manager;
        const Ended ended = RunToEnd(manager.get(request));
        if (row.accepted) {
            EXPECT_EQ(ended.error, QNetworkReply::NoError) << ended.errorText.toStdString();
            EXPECT_EQ(ended.status, 200);
            EXPECT_EQ(ended.body, QByteArray("hello"));
        } else {
            EXPECT_EQ(ended.error, QNetworkReply::SslHandshakeFailedError);
            EXPECT_TRUE(ended.errorText.startsWith("SSL handshake failed: ")) << ended.errorText.toStdString();
            EXPECT_EQ(ended.status, 0);
            EXPECT_TRUE(ended.body.isEmpty());
        }
    }
}

// A redirect from HTTPS to plain HTTP is refused, as Qt's default policy refuses it:
// nothing is asked of the plain address.
TEST_F(HttpReplyTest, AnHttpsReplyIsNotRedirectedToPlainHttp)
{
    service->script("GET", "/target", {{200, QByteArray("in the clear")}});
    LoopbackTlsServer server("HTTP/1.1 302 Found\r\nLocation: " + QByteArray::fromStdString(service->baseUrl()) +
                             "/target\r\nContent-Length: 0\r\n\r\n");
    QNetworkRequest request(QUrl(server.Url("127.0.0.1", "/listing")));
    QSslConfiguration configuration = request.sslConfiguration();
    configuration.addCaCertificate(LoopbackCertificate());
    request.setSslConfiguration(configuration);
    HttpAccessManager manager;
    const Ended ended = RunToEnd(manager.get(request));
    EXPECT_EQ(ended.error, QNetworkReply::InsecureRedirectError) << ended.errorText.toStdString();
    EXPECT_TRUE(ended.body.isEmpty());
    EXPECT_TRUE(service->log().empty());
}

// A proxy that reads the first line it is sent and then hangs up.
class LineTakingProxy {
public:
    LineTakingProxy()
    {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine())
                    return;
                firstLine = socket->readLine().trimmed().toStdString();
                socket->disconnectFromHost();
            });
        });
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
    }
    QNetworkProxy Proxy() const { return {QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server_.serverPort()}; }

    std::string firstLine;

private:
    QTcpServer server_;
};

// A request goes through the proxy the manager or else the application names, as Qt's
// reply sends it (an http_proxy or https_proxy of the system reaches it as the
// application's): plain HTTP as the whole address to the proxy, HTTPS through a tunnel.
TEST_F(HttpReplyTest, RequestsGoThroughTheManagersOrTheApplicationsProxy)
{
    const struct {
        const char* name;
        const char* url;
        bool managers; // else the application's
        std::string firstLine;
    } rows[] = {
        {"http, the manager's", "http://192.0.2.1/listing?a=1", true, "GET http://192.0.2.1/listing?a=1 HTTP/1.1"},
        {"https, the manager's", "https://192.0.2.1/listing", true, "CONNECT 192.0.2.1:443 HTTP/1.1"},
        {"http, the application's", "http://192.0.2.1:8080/x", false, "GET http://192.0.2.1:8080/x HTTP/1.1"},
        {"https, the application's", "https://192.0.2.1/x", false, "CONNECT 192.0.2.1:443 HTTP/1.1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LineTakingProxy proxy;
        HttpAccessManager manager;
        if (row.managers)
            manager.setProxy(proxy.Proxy());
        else
            QNetworkProxy::setApplicationProxy(proxy.Proxy());
        const Ended ended = RunToEnd(manager.get(QNetworkRequest(QUrl(QLatin1String(row.url)))));
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        EXPECT_NE(ended.error, QNetworkReply::NoError);
        EXPECT_EQ(proxy.firstLine, row.firstLine);
    }
}

// A status of 400 or more is an error with Qt's code and text, and its body still reads.
TEST_F(HttpReplyTest, AnErrorStatusGivesQtsCodeAndTextAndItsBody)
{
    service->script("GET", "/gone", {{410, QByteArray("gone for good")}});
    HttpAccessManager manager;
    const QString address = QString::fromStdString(service->baseUrl() + "/gone");
    const Ended ended = RunToEnd(manager.get(QNetworkRequest(QUrl(address))));
    EXPECT_EQ(ended.error, QNetworkReply::ContentGoneError);
    EXPECT_EQ(ended.errorText, "Error transferring " + address + " - server replied: Gone");
    EXPECT_EQ(ended.status, 410);
    EXPECT_EQ(ended.body, QByteArray("gone for good"));
}

// The wait can be ended from outside: an abort of the reply during a stall ends it at once.
TEST_F(HttpReplyTest, AnAbortFromOutsideEndsTheWait)
{
    service->script("GET", "/stall", {{200, std::nullopt, "application/json", 0, "stall"}});
    HttpAccessManager manager;
    QPointer<QNetworkReply> reply =
        manager.get(QNetworkRequest(QUrl(QString::fromStdString(service->baseUrl() + "/stall"))));
    service->waitForRequests("/stall", 1);
    QTimer::singleShot(0, reply, [reply] { reply->abort(); });
    QElapsedTimer clock;
    clock.start();
    const ReplyOutcome outcome = AwaitReply(*reply, std::chrono::milliseconds(20000));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_FALSE(outcome.failure.empty());
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
}

// A wait ended from outside leaves the reply as it is, unread: an abort of the reply, or
// the end of the application (a quit signal during a share ends every event loop), gives
// no answer and no warning of a read from a closed reply.
TEST_F(HttpReplyTest, AWaitEndedFromOutsideReadsNothingOfTheClosedReply)
{
    service->script("GET", "/stall", {{200, std::nullopt, "application/json", 0, "stall"}});
    for (const bool applicationEnds : {false, true}) {
        SCOPED_TRACE(applicationEnds ? "the application ends" : "the reply is aborted");
        RestartCapture();
        HttpAccessManager manager;
        QPointer<QNetworkReply> reply =
            manager.get(QNetworkRequest(QUrl(QString::fromStdString(service->baseUrl() + "/stall"))));
        ReplyOutcome outcome;
        if (applicationEnds) {
            // The wait inside the application's own loop, as the program waits.
            QTimer::singleShot(0, reply, [&] {
                QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
                outcome = AwaitReply(*reply, std::chrono::milliseconds(20000));
            });
            QCoreApplication::exec();
        } else {
            QTimer::singleShot(0, reply, [reply] { reply->abort(); });
            outcome = AwaitReply(*reply, std::chrono::milliseconds(20000));
        }
        EXPECT_EQ(outcome.status, 0);
        EXPECT_FALSE(outcome.failure.empty());
        EXPECT_TRUE(outcome.body.isEmpty());
        EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
        // Nothing timed out: the end of the application is no time limit.
        if (applicationEnds) {
            EXPECT_EQ(outcome.failure, "The request was stopped before it was answered");
        }
        EXPECT_EQ(console->Err().find("device not open"), std::string::npos) << console->Err();
    }
}

} // namespace
} // namespace vell::networking::testing
