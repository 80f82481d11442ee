/*
 * Asks the server for the show's file list and returns the show's folder together with the
 * download plan validated against it. If no list comes, the result is the caller's local folder
 * with an empty plan.
 */
#include "musical_ui/ShowFileCheck.h"

#include "vell_core/ShowFolderName.h"
#include "vell_networking/NetworkApiInterface.h"

#include <iostream>

namespace vell::qt {

ShowFileCheck::ShowFileCheck(std::string dataFolder, std::string credential, LicenseType productType)
    : dataFolder_(std::move(dataFolder)), credential_(std::move(credential)), productType_(productType)
{
}

ShowFileCheck::Result ShowFileCheck::Run(const QString& localFolder) const
{
    networking::NetworkApiInterface client;
    client.SetCredentials(credential_, productType_);
    const auto listing = client.GetAllShowFiles();
    if (listing.code != networking::NetworkApiInterface::API_SUCCESS) {
        std::string message = listing.GetDisplayMessage();
        if (message.empty())
            message = "No error message. Possible network failure.";
        std::cerr << "Getting file list failed: " << message << std::endl;
    }
    // A success without a payload falls back here too, but prints nothing.
    if (listing.code != networking::NetworkApiInterface::API_SUCCESS || !listing.payload)
        return {localFolder, {}};
    const networking::FileInfoList& files = *listing.payload;
    // Customer, show and license name the folder below the data folder; once a list has come,
    // localFolder plays no part.
    const std::string showFolder =
        dataFolder_ + "/" + ShowFolderName(files.customer_name, files.show_name, files.license_id);
    return {QString::fromStdString(showFolder), ValidateDownloadPlan(GetDownloadPlan(files), showFolder)};
}

} // namespace vell::qt
