#pragma once

#include <string>

struct archive;

namespace demo_show {

// A plain ustar archive built in memory, the same bytes for the same entries:
// every entry a regular file of mode 0644 owned by 0:0 with no user or group
// name and modification time 0.
class ScoreArchive {
public:
    ScoreArchive();
    ~ScoreArchive();
    ScoreArchive(const ScoreArchive&) = delete;
    ScoreArchive& operator=(const ScoreArchive&) = delete;

    // Entries keep the order in which they are added. Failures throw std::runtime_error.
    void Add(const std::string& name, const std::string& bytes);
    // Ends the archive and gives its bytes; call it once, after the last Add.
    std::string Finish();

private:
    void Check_(int status, const char* what) const;

    archive* archive_;
    std::string bytes_;
};

} // namespace demo_show
