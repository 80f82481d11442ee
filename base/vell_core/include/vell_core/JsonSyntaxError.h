#pragma once

#include "vell_core/JsonError.h"

#include <cstddef>
#include <string>

namespace vell {

// A text that is not JSON: "<source>: offset <n>: not valid JSON: <reason>", the source
// left out when there is none. Offset, code and reason stay apart for readers with a
// wording of their own; the code is the parser's error number, the reason its text.
class JsonSyntaxError : public JsonError {
public:
    JsonSyntaxError(const std::string& source, size_t offset, int code, std::string reason);

    size_t Offset() const { return offset_; }
    int Code() const { return code_; }
    const std::string& Reason() const { return reason_; }

private:
    size_t offset_;
    int code_;
    std::string reason_;
};

} // namespace vell
