#pragma once

#include "vell_core/JsonError.h"

#include <cstddef>
#include <string>

namespace vell {

// A text that is not JSON: "<source>: offset <n>: not valid JSON: <reason>", the source
// left out when there is none. Offset and reason stay apart for readers with a wording
// of their own.
class JsonSyntaxError : public JsonError {
public:
    JsonSyntaxError(const std::string& source, size_t offset, std::string reason);

    size_t Offset() const { return offset_; }
    const std::string& Reason() const { return reason_; }

private:
    size_t offset_;
    std::string reason_;
};

} // namespace vell
