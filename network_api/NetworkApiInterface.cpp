/*
 * Turns each service call into one blocking HTTP request and a typed result. A public method
 * gathers its query, mostly through GetStandardParams_, and hands it to Perform_, which refuses
 * control characters and builds the URL; PerformRequest_ then sends it, waits for the reply and
 * fills the result through its base class. Parameters travel in the query even for a POST, whose
 * body is used only for an uploaded changelog. Credentials are members that the request methods
 * read, so they have to be set before the first call that needs them.
 */
#include "vell_networking/NetworkApiInterface.h"

#include "AwaitReply.h"
#include "ConsoleLines.h"
#include "EditorCodeCheck.h"
#include "HasControlCharacter.h"
#include "HttpAccessManager.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <iostream>
#include <locale>
#include <sstream>

namespace vell::networking {

namespace {

// Compares ASCII ranges directly, so the answer does not change with the C locale as isalnum's
// may. Bytes from 0x80 up, such as those of UTF-8 letters, are not in the set and get escaped.
bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

// The base is taken without a trailing slash, since ConstructUrl_ puts one before the function
// name.
NetworkApiInterface::NetworkApiInterface(const std::string& baseUrl) : baseUrl(baseUrl) {}

// The members are written without a lock while requests read them, so this must not run alongside
// a request on another thread. The values are not checked here; Perform_ looks at them on each
// call.
void NetworkApiInterface::SetCredentials(const std::string& accountHash, vell::LicenseType productType)
{
    this->accountHash = accountHash;
    this->productType = productType;
}

// The editor code is used only by calls that ask for GetStandardParams_(true). The overload
// without it leaves a code set earlier in place.
void NetworkApiInterface::SetCredentials(const std::string& accountHash, const std::string& editorCode,
                                         vell::LicenseType productType)
{
    SetCredentials(accountHash, productType);
    this->editorCode = editorCode;
}

NetworkApiInterface::RequestResult<FileInfoList> NetworkApiInterface::GetAllShowFiles() const
{
    RequestResult<FileInfoList> result;
    Perform_(baseUrl, "getallshowfiles", GetStandardParams_(false), result, RequestMethod::POST, nullptr, 0);
    return result;
}

NetworkApiInterface::RequestResult<FileInfoList> NetworkApiInterface::GetAllPellmoraFiles() const
{
    RequestResult<FileInfoList> result;
    Perform_(baseUrl, "getpellmorafiles", GetStandardParams_(false), result, RequestMethod::POST, nullptr, 0);
    return result;
}

NetworkApiInterface::RequestResult<ShowInfo> NetworkApiInterface::GetShowInfo() const
{
    RequestResult<ShowInfo> result;
    Perform_(baseUrl, "getshowinfo", GetStandardParams_(false), result, RequestMethod::POST, nullptr, 0);
    return result;
}

NetworkApiInterface::RequestResult<ChangelogInfoList> NetworkApiInterface::GetAvailableLogs() const
{
    RequestResult<ChangelogInfoList> result;
    Perform_(baseUrl, "getavailablelogs", GetStandardParams_(false), result, RequestMethod::POST, nullptr, 0);
    return result;
}

NetworkApiInterface::RequestResult<ChangelogInfo> NetworkApiInterface::GetLatestLog() const
{
    RequestResult<ChangelogInfo> result;
    Perform_(baseUrl, "getlatestlog", GetStandardParams_(false), result, RequestMethod::POST, nullptr, 0);
    return result;
}

NetworkApiInterface::RequestResult<ChangelogFullInfo> NetworkApiInterface::GetChangelogLinkByVersion(
    uint8_t major, uint8_t minor) const
{
    Query query = GetStandardParams_(false);
    // to_string takes the uint8_t as an int, so 7 is sent as the text "7" and not as the character
    // with that code.
    query["major_version"] = std::to_string(major);
    query["minor_version"] = std::to_string(minor);
    RequestResult<ChangelogFullInfo> result;
    Perform_(baseUrl, "getchangeloglinkbyversion", query, result, RequestMethod::POST, nullptr, 0);
    return result;
}

// Unlike the reading calls, this one requires the editor code and sends a body. Its keys are
// version_major and version_minor, the reverse word order of those in GetChangelogLinkByVersion,
// so the two queries cannot share code as they are.
NetworkApiInterface::RequestResult<UploadResult> NetworkApiInterface::SendChangelogByVersion(
    const vell::core::DataVector& data, uint8_t major, uint8_t minor) const
{
    Query query = GetStandardParams_(true);
    query["version_major"] = std::to_string(major);
    query["version_minor"] = std::to_string(minor);
    RequestResult<UploadResult> result;
    Perform_(baseUrl, "sendchangelogbyversion", query, result, RequestMethod::POST, data.data(), data.size());
    return result;
}

NetworkApiInterface::RequestResultBase NetworkApiInterface::Test() const
{
    RequestResultBase result;
    // Goes to the test address of the settings instead of baseUrl and carries the hash alone, so
    // neither the license type nor a timestamp takes part.
    Perform_(GetServiceSettings().testUrl, "test", {{"hash", accountHash}}, result, RequestMethod::GET, nullptr, 0);
    return result;
}

// Works byte by byte: "a b" becomes "a%20b", and the byte 0xE9 gives digits[14] and digits[9], so
// "%E9". A '%' in the text is itself escaped to "%25", so text must not be escaped twice.
std::string NetworkApiInterface::Escape(const std::string& text) const
{
    static const char digits[] = "0123456789ABCDEF";
    std::string escaped;
    // Three characters for each byte is the longest possible outcome, so the string never has to
    // grow.
    escaped.reserve(text.size() * 3);
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up is negative, and shifting it would index
        // outside digits.
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += digits[byte >> 4];
            escaped += digits[byte & 0x0F];
        }
    }
    return escaped;
}

std::string NetworkApiInterface::ConstructUrl_(const std::string& function, const Query& query) const
{
    return ConstructUrl_(baseUrl, function, query);
}

// With the base "B", the function "test" and hash set to "a b", the URL is "B/test?hash=a%20b"; an
// empty query adds no '?'. The base is used as given, while the function, keys and values are
// escaped, so an '&' or '=' in a value cannot split the query.
std::string NetworkApiInterface::ConstructUrl_(const std::string& base, const std::string& function,
                                               const Query& query) const
{
    std::string url = base + "/" + Escape(function);
    char separator = '?';
    for (const auto& [key, value] : query) {
        url += separator;
        url += Escape(key) + "=" + Escape(value);
        separator = '&';
    }
    return url;
}

NetworkApiInterface::Query NetworkApiInterface::GetStandardParams_(bool editorCall) const
{
    Query query{
        {"hash", accountHash},
        {"type", vell::LicenseTypeToString(productType)},
        {"timestamp", GetTimestampStr_()},
    };
    if (editorCall) {
        // Runs before the code enters the query, so an exception from it leaves no request sent.
        RequireEditorCode(editorCode);
        query["director_code"] = editorCode;
    }
    return query;
}

std::string NetworkApiInterface::GetTimestampStr_() const
{
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    std::ostringstream text;
    // A global locale with digit grouping would otherwise put separators into the number.
    text.imbue(std::locale::classic());
    text << seconds.count();
    return text.str();
}

void NetworkApiInterface::Perform_(const std::string& base, const std::string& function, const Query& query,
                                   RequestResultBase& result, RequestMethod method, const uint8_t* body,
                                   size_t length) const
{
    // Without a base there is nowhere to send to: the result stays as the caller constructed it,
    // with no failure text set here.
    if (base.empty())
        return;
    // No credential holds a control character: one that does is a mistake or an attempt
    // at a forged header, and goes nowhere. The value itself is not printed.
    for (const auto& [key, value] : query) {
        if (HasControlCharacter(value)) {
            result.failure = "The request was not sent: its \"" + key + "\" holds a control character";
            PrintLine(result.failure + ".");
            return;
        }
    }
    PerformRequest_(ConstructUrl_(base, function, query), result, method, body, length);
}

void NetworkApiInterface::PerformRequest_(const std::string& url, RequestResultBase& result, RequestMethod method,
                                          const uint8_t* body, size_t length) const
{
    // The manager owns the reply, so both end with this call even on a thread whose event
    // loop never runs again.
    HttpAccessManager manager;
    // The query arrives percent-encoded from ConstructUrl_, so tolerant parsing finds only
    // complete escapes there; what it may still have to correct is the base.
    QNetworkRequest request(QUrl(QString::fromStdString(url), QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    // The time limit bounds the idle time (the transfer timeout) and the whole request.
    const std::chrono::milliseconds limit = GetServiceSettings().requestTimeout;
    request.setTransferTimeout(static_cast<int>(limit.count()));

    // The query holds the credential: print scheme, host and path only.
    const QUrl& target = request.url();
    const char* methodName = method == RequestMethod::GET ? "GET" : "POST";
    std::cout << "Performing Network Request " << target.scheme().toStdString() << "://"
              << target.host().toStdString() << target.path(QUrl::FullyDecoded).toStdString() << " ("
              << methodName << ")" << std::endl;

    QNetworkReply* reply = nullptr;
    if (method == RequestMethod::GET) {
        reply = manager.get(request);
    } else {
        // The QByteArray holds its own copy of the caller's bytes. A null pointer or a zero length
        // sends a POST with an empty body.
        const QByteArray bytes = body != nullptr && length != 0
                                     ? QByteArray(reinterpret_cast<const char*>(body), static_cast<qsizetype>(length))
                                     : QByteArray();
        reply = manager.post(request, bytes);
    }

    // Blocks until there is an outcome; manager must stay alive up to here, because the reply
    // belongs to it.
    const ReplyOutcome outcome = AwaitReply(*reply, limit);
    // The code is stored first, as the success flag given to SetMessage below is derived from it.
    // The body is passed on for other codes too, with its size, so zero bytes in it survive.
    result.code = outcome.status;
    result.failure = outcome.failure;
    result.SetMessage(std::string(outcome.body.constData(), static_cast<size_t>(outcome.body.size())),
                      result.code == API_SUCCESS);
}

} // namespace vell::networking
