#pragma once

#include <QByteArray>
#include <QJsonDocument>

namespace vell::networking {

// The outcome of one request of the token-based client: the HTTP status (0 without one,
// as after a failed, broken-off or timed-out connection), the reply body, and the body as
// JSON when it is a JSON object or array.
class Result {
public:
    Result() = default;
    Result(const Result&) = default;
    Result(Result&&) = default;
    Result& operator=(const Result&) = default;
    Result& operator=(Result&&) = default;
    virtual ~Result() = default;

    int Code() const { return code_; }
    void Code(int code) { code_ = code; }
    const QByteArray& Response() const { return response_; }
    // Keeps the body; when it parses as a JSON object or array, keeps that too and lets
    // the derived result fill its fields from it (which may throw std::runtime_error).
    // Any other body leaves the JSON as it was and fills nothing.
    void Response(const QByteArray& body);
    const QJsonDocument& ResponseJson() const { return responseJson_; }
    bool Success() const { return code_ == 200; }

protected:
    virtual void ExtractResponseJson_() {}

private:
    int code_ = 0;
    QByteArray response_;
    QJsonDocument responseJson_;
};

} // namespace vell::networking
