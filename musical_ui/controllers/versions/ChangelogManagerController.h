#pragma once

#include "musical_ui/WebServiceCredentials.h"
#include "qt_base/QmlController.h"

#include "vell_core/LicenseType.h"
#include "vell_networking/NetworkApiInterface.h"

#include <filesystem>
#include <memory>
#include <string>

class QQmlApplicationEngine;

namespace vell::qt {

class ChangelogListModel;

// The "Event Log Manager" window: the show folder's change logs beside the versions the
// web service keeps. It reports which row the operator chose; the caller opens it. It
// also fetches one server version into the show folder and removes local files that an
// equal version superseded. GUI thread only; the web calls block it in a local event loop.
class ChangelogManagerController : public QmlController {
    Q_OBJECT

public:
    ChangelogManagerController(QQmlApplicationEngine* engine, std::filesystem::path showFolder, QObject* parent,
                               WebServiceCredentials credentials, LicenseType productType);
    // Disconnects the window first, so that its closing reaches no one, then closes it.
    ~ChangelogManagerController() override;

    // Fills both lists, then shows the window.
    void Show();
    void RefreshLocalLogs();
    // Every regular file of the show folder whose name ends with ".logdata", by version.
    // A file that cannot be read is skipped with a line on standard error.
    void ScanLocalLogs();
    // The server's versions, by version; none while no web service is configured.
    void FetchServerLogs();
    // Fetches the server's version of that text into the show folder and returns the plain
    // file name it is stored under; "" after a line on standard output or error. The file
    // is replaced only by a download that reads as a change log.
    std::string DownloadServerLog(const std::string& versionText);
    // Of the show folder's change logs that carry the same version after their last "-",
    // keeps the one written last (the first in byte order between equal times), and always
    // the one named openFileName. Files without such a version take no part. A failed
    // removal throws std::filesystem::filesystem_error.
    void PruneLocalLogs(const std::string& openFileName);

    ChangelogListModel& LocalModel() const { return *localModel_; }
    ChangelogListModel& ServerModel() const { return *serverModel_; }

signals:
    void ChangelogLocalSelected(int index);
    void ChangelogServerSelected(int index);
    void Closing();

public slots:
    void LoadSelectedLocal_(int index);
    void LoadSelectedServer_(int index);
    vell::networking::ChangelogFullInfoList GetAvailableLogs_();

private:
    std::unique_ptr<ChangelogListModel> localModel_;
    std::unique_ptr<ChangelogListModel> serverModel_;
    std::filesystem::path showFolder_;
    bool online_;
    std::unique_ptr<networking::NetworkApiInterface> client_;
};

} // namespace vell::qt
