#pragma once

#include <fstream>
#include <istream>
#include <string>

// A read-only byte stream over the show's score archive, exactly as the file lies in
// the show folder.
class ScoreStream {
public:
    // An empty path, or a file that cannot be opened, gives a stream that stays failed
    // and reads nothing.
    explicit ScoreStream(const std::string& path);
    ScoreStream(const ScoreStream&) = delete;
    ScoreStream& operator=(const ScoreStream&) = delete;

    // The stream at the file's first byte, its state cleared.
    std::istream& GetStream();

private:
    std::ifstream file_;
};
