#pragma once

#include "vell_networking/DownloadLimit.h"
#include "vell_networking/ProgressCallback.h"

#include <string>

namespace vell::networking {

// The transfer behind both downloaders: one GET into a temporary file in the
// destination's folder, renamed over it only after a complete, non-empty status-200
// reply, which for a change log (".logdata") must also read as one and must hold as many
// bytes as limit allows: the transfer stops as soon as the body is announced or grows
// beyond it. A name longer than its folder allows is refused before the request. Reports
// the outcome to progress when there is one; true when the destination holds the body.
bool TransferFile(const std::string& url, const std::string& destination, ProgressCallback* progress,
                  const DownloadLimit& limit);

} // namespace vell::networking
