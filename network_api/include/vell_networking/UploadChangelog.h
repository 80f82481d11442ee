#pragma once

#include "vell_core/LicenseType.h"

#include <string>

namespace vell::networking {

// Sends the change-log file at path to the web service as version major.minor with the
// editor's credentials. True only when the service answers 200; otherwise the status and
// the service's message are printed and false is returned. Checked before anything is read
// or sent, in this order: the version (std::out_of_range unless major and minor are each 0
// to 255), the editor code (std::runtime_error when empty), the file (false when it is
// empty or cannot be read).
bool UploadChangelog(const std::string& editorCode, const std::string& path, int major, int minor,
                     const std::string& accountHash, vell::LicenseType productType);

} // namespace vell::networking
