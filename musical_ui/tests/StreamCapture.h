/*
 * Points the stream at a string buffer of its own on construction and restores the old buffer on
 * destruction, so captures of one stream must nest.
 */
#pragma once

// Captures what a standard stream receives while it lives.
#include <ostream>
#include <sstream>
#include <string>

class Capture {
public:
    explicit Capture(std::ostream& stream) : stream_(stream), old_(stream.rdbuf(text_.rdbuf())) {}
    ~Capture() { stream_.rdbuf(old_); }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::string Text() const { return text_.str(); }

private:
    std::ostream& stream_;
    std::ostringstream text_;
    // Declared after text_, because the constructor takes text_'s buffer while it initialises this
    // member.
    std::streambuf* old_;
};
