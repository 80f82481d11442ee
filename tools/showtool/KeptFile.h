#pragma once

#include <optional>
#include <string>

namespace showtool {

// Puts a file back as it was when this was made: its bytes, or no file when there was
// none. Anything else at the name, such as a folder, is left alone. For commands that
// open a show only to look at it, while closing a show stores the operator's mix in it.
class KeptFile {
public:
    explicit KeptFile(std::string path);
    // Never throws: a file that cannot be put back is reported on standard error.
    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

private:
    std::string path_;
    std::optional<std::string> bytes_;
    bool leaveAlone_ = false;
};

} // namespace showtool
