#pragma once

#include "musical_ui/WebServiceCredentials.h"

#include <chrono>
#include <string>

namespace vell {

// Where the web service is, how long its requests may take, and the credentials the
// program sends to it. The addresses and limits are the [WebService] group of the general
// settings; the credentials come from a file of their own that only its owner may read.
// The program writes neither file. An empty base address means offline.
class WebServiceSettings {
public:
    static constexpr char kCredentialsFile[] = "web_credentials.vell";

    std::string baseUrl;
    std::chrono::milliseconds requestTimeout{15000};
    std::chrono::milliseconds downloadTimeout{300000};
    qt::WebServiceCredentials credentials;

    // Reads both files of the data folder. Missing files or keys give the defaults; a
    // time limit that is not a whole number from 1 to 3600000 takes its default; a
    // credentials file that its group or others may access is ignored, with a line on
    // standard error.
    static WebServiceSettings Read(const std::string& dataFolder);
    // Read, then hands the address and the limits to the web service client and keeps
    // all values for Get. Process-wide.
    static void Load(const std::string& dataFolder);
    // What Load kept; the defaults (offline) before it.
    static WebServiceSettings Get();
};

} // namespace vell
