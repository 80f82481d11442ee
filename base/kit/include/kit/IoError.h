#pragma once

#include "kit/RuntimeError.h"

namespace kit {

// A failure to read or write a file or stream.
class IoError : public RuntimeError {
public:
    explicit IoError(const std::string& message);
};

} // namespace kit
