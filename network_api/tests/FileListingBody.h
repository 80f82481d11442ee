#pragma once

#include "vell_networking/FileInfoList.h"

#include <QByteArray>

namespace vell::networking::testing {

// The JSON body of a file listing as the service sends it, for scripting the fake
// service. An empty recommended_filename is left out, as the service does.
QByteArray FileListingBody(const FileInfoList& listing);

} // namespace vell::networking::testing
