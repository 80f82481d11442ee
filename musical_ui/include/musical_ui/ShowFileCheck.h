#pragma once

#include "vell_core/LicenseType.h"
#include "vell_networking/DownloadPlan.h"

#include <QString>

#include <string>

namespace vell::qt {

// Compares the show's files with the list that the web service holds for the request
// credential. The show download writes into the data folder, under the folder name the
// service gives the show, so that folder is the one compared and then opened. Blocks
// until the service answers or its request time limit passes.
class ShowFileCheck {
public:
    struct Result {
        QString showFolder;
        // The files that are missing or outdated there.
        DownloadPlan plan;
    };

    ShowFileCheck(std::string dataFolder, std::string credential, LicenseType productType);

    // Without a listing from the service (a failure is written to standard error), the
    // local folder as it is and nothing to fetch.
    Result Run(const QString& localFolder) const;

private:
    std::string dataFolder_;
    std::string credential_;
    LicenseType productType_;
};

} // namespace vell::qt
