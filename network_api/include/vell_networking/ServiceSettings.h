#pragma once

#include <chrono>
#include <string>

namespace vell::networking {

// Where the web service is and how long its requests may take. Empty addresses mean
// offline: every operation returns status 0 at once without any traffic.
struct ServiceSettings {
    std::string baseUrl;                               // base of the API functions
    std::string testUrl;                               // base of the separate Test function
    std::chrono::milliseconds requestTimeout{15000};   // longest API request, and longest silence in one
    std::chrono::milliseconds downloadTimeout{300000}; // longest silence within one file download
};

// Process-wide; the program copies its own settings in at start-up.
void SetServiceSettings(const ServiceSettings& settings);
ServiceSettings GetServiceSettings();

} // namespace vell::networking
