#pragma once

// What the code under test writes to std::cout or std::cerr while this lives.
#include <iostream>
#include <sstream>
#include <string>

namespace osc_test {

class CapturedStream {
public:
    explicit CapturedStream(std::ostream& stream) : stream_(stream), saved_(stream.rdbuf(text_.rdbuf())) {}
    ~CapturedStream() { stream_.rdbuf(saved_); }
    CapturedStream(const CapturedStream&) = delete;
    CapturedStream& operator=(const CapturedStream&) = delete;

    std::string Text() const { return text_.str(); }

private:
    std::ostream& stream_;
    std::ostringstream text_;
    std::streambuf* saved_;
};

} // namespace osc_test
