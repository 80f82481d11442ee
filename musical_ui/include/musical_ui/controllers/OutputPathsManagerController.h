#pragma once

#include "musical_ui/controllers/OutputPathsModel.h"
#include "musical_ui/controllers/QmlController.h"

#include "sfx/AudioDevice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vell::qt {

// The output paths window: the show's paths from the change log with the device that
// plays each of them on this machine, kept in the show folder's "outputpathdevices.json".
// GUI thread only.
class OutputPathsManagerController : public QmlController {
    Q_OBJECT

public:
    OutputPathsManagerController(const std::map<std::string, CL::OutputPath>& paths, QQmlApplicationEngine* engine,
                                 QObject* parent);
    ~OutputPathsManagerController() override;

    // The file through OutputPathsFile: the path id to (id, empty name, device id) map;
    // std::runtime_error for a file that is missing or not of the expected shape.
    static std::map<std::string, CL::OutputPath> LoadOutputPaths(const std::string& filePath);
    // Replaces the file atomically with each entry's key and device id, in key order;
    // std::runtime_error when it cannot be written, the old file then untouched.
    static void SaveOutputPaths(const std::string& filePath, std::map<std::string, CL::OutputPath> paths);

    const OutputPathsModel& Model() const { return *model_; }

signals:
    void AddOutputPathSignal(const CL::OutputPath& path);
    void RemoveOutputPathSignal(const CL::OutputPath& path);

public slots:
    void onPathCreationRequest(QString pathName, QString pathDevice);
    void onPathChangeRequest(QString pathName, QString pathDeviceName);
    void onDeleteOutputPath();
    void onCloseWindow();

private:
    void ApplyMachineDevices_(const std::map<std::string, CL::OutputPath>& paths);
    void SaveOutputPathDevices_();
    // Saves, and reports a failure as an error: the path has reached the change log already.
    void SaveReportingFailure_();
    int CurrentIndex_() const;
    std::string DeviceNameForId_(const std::string& id) const;
    std::string DeviceIdForName_(const std::string& name) const;

    std::shared_ptr<OutputPathsModel> model_;
    std::vector<vell::audio::AudioDevice> devices_;
};

} // namespace vell::qt
