/*
 * With SIGXFSZ ignored, a write beyond the file size limit fails with EFBIG instead of ending the
 * process.
 */
#include "vell_core/IgnoreFileSizeSignal.h"

#include <csignal>

namespace vell {

void IgnoreFileSizeSignal()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace vell
