#pragma once

#include <cstdint>
#include <string>

namespace vell::networking {

// Where a running show download reports what it does. Called from the download's job
// thread and from its file threads, so an implementation guards its own state.
class IReportProgressCallback {
public:
    // A status or failure text.
    virtual void ReportStatus(const std::string& text) = 0;
    // Bytes of one file received so far, of the file's total.
    virtual void ReportFileProgress(std::string name, uint64_t received, uint64_t total) = 0;
};

} // namespace vell::networking
