#pragma once

#include "vell_networking/NetworkApiInterface.h"

#include <memory>
#include <string>

namespace vell::networking {

// The outcome of any request: the HTTP status (0 without one) and the raw reply body.
class NetworkApiInterface::RequestResultBase {
public:
    int code = 0;
    std::string message;
    // Why no answer came (a time-out, a refused connection, a reply beyond the cap, a
    // request not sent); empty when one came or no request was made.
    std::string failure;

    // Keeps the body; on success reads it into the record of a derived result.
    void SetMessage(const std::string& body, bool success);
    std::string GetMessageString() const;
    // Without an answer the failure; otherwise the body's "message" member when the body
    // is a JSON object with that member as a string, else the raw body.
    std::string GetDisplayMessage() const;

protected:
    virtual void ParseMessage_() {}
};

// A result with the record read from a status-200 body. The record stays absent when the
// body does not read as a whole.
template <typename T>
class NetworkApiInterface::RequestResult : public RequestResultBase {
public:
    std::unique_ptr<T> payload;

protected:
    void ParseMessage_() override { payload = T::FromReply(message); }
};

} // namespace vell::networking
