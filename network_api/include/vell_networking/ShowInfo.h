#pragma once

#include <memory>
#include <string>

namespace vell::networking {

// What the server says about the show of the request credential.
struct ShowInfo {
    std::string customer_name;
    std::string show_name;
    double expiration_date = 0.0;
    std::string license_id;
    std::string license_type; // the show's product as vell::LicenseTypeToString writes it

    // Reads the object member "show_info"; null when the body does not read as a whole.
    static std::unique_ptr<ShowInfo> FromReply(const std::string& body);
};

} // namespace vell::networking
