#pragma once

#include "vell_core/DataVector.h"
#include "vell_core/LicenseType.h"
#include "vell_networking/ChangelogFullInfo.h"
#include "vell_networking/ChangelogInfo.h"
#include "vell_networking/ChangelogInfoList.h"
#include "vell_networking/FileInfoList.h"
#include "vell_networking/ServiceSettings.h"
#include "vell_networking/ShowInfo.h"
#include "vell_networking/UploadResult.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace vell::networking {

// Blocking client of the web API. Each operation is one request under the base URL with
// the caller's credentials; it returns when the reply has finished (or the request timed
// out) and never throws for a network or server failure: the caller compares the result's
// code with API_SUCCESS. The calling thread runs a local event loop meanwhile, so a
// QCoreApplication must exist.
class NetworkApiInterface {
public:
    static constexpr int API_SUCCESS = 200;
    static constexpr int API_BAD_REQUEST = 400;
    static constexpr int API_UNAUTHORIZED = 401;

    class RequestResultBase;
    template <typename T>
    class RequestResult;

    // An empty base URL means offline: every operation returns status 0 at once.
    explicit NetworkApiInterface(const std::string& baseUrl = GetServiceSettings().baseUrl);

    // The editor code keeps its value.
    void SetCredentials(const std::string& accountHash, vell::LicenseType productType);
    void SetCredentials(const std::string& accountHash, const std::string& editorCode, vell::LicenseType productType);

    RequestResult<FileInfoList> GetAllShowFiles() const;
    RequestResult<FileInfoList> GetAllPellmoraFiles() const;
    RequestResult<ShowInfo> GetShowInfo() const;
    RequestResult<ChangelogInfoList> GetAvailableLogs() const;
    RequestResult<ChangelogInfo> GetLatestLog() const;
    RequestResult<ChangelogFullInfo> GetChangelogLinkByVersion(uint8_t major, uint8_t minor) const;
    // Throws std::runtime_error before sending anything when no editor code is set.
    RequestResult<UploadResult> SendChangelogByVersion(const vell::core::DataVector& data, uint8_t major,
                                                       uint8_t minor) const;
    // Sent to the separate test host of the service settings, with the credential alone.
    RequestResultBase Test() const;

    // Percent-encodes every UTF-8 byte except A-Z a-z 0-9 - . _ ~ (upper-case hex digits).
    std::string Escape(const std::string& text) const;

private:
    enum class RequestMethod : int { GET = 0, POST = 1 };
    using Query = std::map<std::string, std::string>;

    std::string ConstructUrl_(const std::string& function, const Query& query) const;
    std::string ConstructUrl_(const std::string& base, const std::string& function, const Query& query) const;
    Query GetStandardParams_(bool editorCall) const;
    std::string GetTimestampStr_() const;
    // Offline (empty base): leaves the result as it is; otherwise performs the request.
    void Perform_(const std::string& base, const std::string& function, const Query& query, RequestResultBase& result,
                  RequestMethod method, const uint8_t* body, size_t length) const;
    void PerformRequest_(const std::string& url, RequestResultBase& result, RequestMethod method, const uint8_t* body,
                         size_t length) const;

    std::string baseUrl;
    std::string accountHash;
    std::string editorCode;
    vell::LicenseType productType = vell::LicenseType::None;
};

} // namespace vell::networking

// The nested result classes need the enclosing class complete.
#include "vell_networking/RequestResultBase.h"
