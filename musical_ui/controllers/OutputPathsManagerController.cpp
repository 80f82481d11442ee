/*
 * Runs the window in which a show's output paths are created, changed and removed, and ties the
 * paths to this machine's audio devices. The constructor connects the window's requests, fills the
 * model, lists the devices and then lays the assignments from a file in the show directory over
 * the paths. Requests change the model, whose add and remove signals are passed on to the owner;
 * creating or changing a path also writes the file. Names and ids are matched against the device
 * list taken at construction, so a device attached later is not found. The window itself holds the
 * selected row.
 */
#include "musical_ui/controllers/OutputPathsManagerController.h"

#include "musical_ui/OutputPathsFile.h"
#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/OutputPathsWindowQml.h"

#include "sfx/DeviceControlWin32.h"
#include "vell_core/Directories.h"

#include <QUuid>
#include <QVariant>

#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace vell::qt {

namespace window = output_paths_window;

namespace {

// Put together at each call, so it follows the show directory that is current at that moment.
std::string ShowFilePath()
{
    return directories.GetShowDirectory() + "/" + window::kFileName;
}

} // namespace

OutputPathsManagerController::OutputPathsManagerController(const std::map<std::string, CL::OutputPath>& paths,
                                                           QQmlApplicationEngine* engine, QObject* parent)
    : QmlController(engine, QUrl(QString::fromLatin1(window::kUrl)), parent, true, {}),
      model_(std::make_shared<OutputPathsModel>())
{
    qRegisterMetaType<CL::OutputPath>("CL::OutputPath");
    // The window gets a bare pointer; model_ keeps the ownership.
    if (qmlObject_)
        qmlObject_->setProperty(window::kModel, QVariant::fromValue(static_cast<QObject*>(model_.get())));

    // The slots are named by signature in a string. Renaming one or changing its parameters must
    // be repeated here, as the compiler does not check it.
    ConnectBySignature(qmlObject_, window::kCreatePathRequest, this, "onPathCreationRequest(QString,QString)");
    ConnectBySignature(qmlObject_, window::kChangePathRequest, this, "onPathChangeRequest(QString,QString)");
    ConnectBySignature(qmlObject_, window::kDeleteOutputPath, this, "onDeleteOutputPath()");
    ConnectBySignature(qmlObject_, window::kCloseWindow, this, "onCloseWindow()");
    connect(model_.get(), &OutputPathsModel::AddOutputPathSignal, this, &OutputPathsManagerController::AddOutputPathSignal);
    connect(model_.get(), &OutputPathsModel::RemoveOutputPathSignal, this,
            &OutputPathsManagerController::RemoveOutputPathSignal);

    for (const auto& [id, path] : paths)
        model_->AddOrReplacePath(path);

    devices_ = vell::audio::DeviceControlWin32().GetOutputDevices();
    // The default entry leads the list but is not in devices_, so choosing it gives an empty
    // device id unless a device bears the same name.
    QStringList deviceList{QString::fromLatin1(window::kDefaultDevice)};
    for (const vell::audio::AudioDevice& device : devices_)
        deviceList.append(QString::fromStdString(device.name));
    if (qmlObject_)
        qmlObject_->setProperty(window::kDeviceList, deviceList);

    // Must follow both the loading of the paths, whose rows it rewrites, and the filling of
    // devices_, where it looks up the names.
    ApplyMachineDevices_(paths);

    if (qmlObject_ && model_->rowCount() > 0)
        qmlObject_->setProperty(window::kCurrentIndex, 0);
}

OutputPathsManagerController::~OutputPathsManagerController()
{
    // Members are destroyed only after this body, so the model still exists while the window
    // closes.
    if (qmlObject_)
        QMetaObject::invokeMethod(qmlObject_, "close");
}

std::map<std::string, CL::OutputPath> OutputPathsManagerController::LoadOutputPaths(const std::string& filePath)
{
    return OutputPathsFile::Load(filePath);
}

void OutputPathsManagerController::SaveOutputPaths(const std::string& filePath,
                                                   std::map<std::string, CL::OutputPath> paths)
{
    OutputPathsFile::Save(filePath, paths);
}

void OutputPathsManagerController::onPathCreationRequest(QString pathName, QString pathDevice)
{
    const std::string deviceId = DeviceIdForName_(pathDevice.toStdString());
    // A fresh id cannot match an existing path, so the call below adds a path and replaces none.
    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    const std::string name = model_->UniquePathName(pathName.toStdString());
    model_->AddOrReplacePath(CL::OutputPath(id, name, deviceId, pathDevice.toStdString()));
    SaveReportingFailure_();
}

void OutputPathsManagerController::onPathChangeRequest(QString pathName, QString pathDeviceName)
{
    const int row = CurrentIndex_();
    // The row comes from the window and may be -1 or lie past the end; the request is then
    // ignored.
    if (row < 0 || row >= model_->rowCount())
        return;
    const std::string deviceId = DeviceIdForName_(pathDeviceName.toStdString());
    const QModelIndex index = model_->index(row, 0);
    // The path keeps its id, by which the file and the show's paths are matched; only the name and
    // the device change.
    const CL::OutputPath path(model_->PathAt(row).GetId(), pathName.toStdString(), deviceId,
                              pathDeviceName.toStdString());
    model_->setData(index, QVariant::fromValue(path), Qt::EditRole);
    // An empty list of roles tells the views that every role of the row may have changed.
    emit model_->dataChanged(index, index, {});
    SaveReportingFailure_();
}

void OutputPathsManagerController::onDeleteOutputPath()
{
    const int row = CurrentIndex_();
    if (row < 0)
        return;
    model_->RemovePathAt(row);
    // The selection stays on the row that took the removed one's place, if any.
    if (qmlObject_)
        qmlObject_->setProperty(window::kCurrentIndex, std::min(row, model_->rowCount() - 1));
}

void OutputPathsManagerController::onCloseWindow()
{
    std::cout << "CloseWindow_" << std::endl;
    if (qmlObject_)
        QMetaObject::invokeMethod(qmlObject_, "close");
}

void OutputPathsManagerController::ApplyMachineDevices_(const std::map<std::string, CL::OutputPath>& paths)
{
    try {
        // Loaded in full before the first row is touched, so a failed load leaves all rows as they
        // were.
        const std::map<std::string, CL::OutputPath> machine = LoadOutputPaths(ShowFilePath());
        // Counts along with the map and relies on the model's rows standing in the map's order, in
        // which the constructor added them.
        int row = 0;
        for (const auto& [id, path] : paths) {
            const auto found = machine.find(id);
            // A path that the file does not list gets an empty device id, not the device it came
            // with.
            const std::string deviceId = found == machine.end() ? std::string() : found->second.GetDeviceId();
            const CL::OutputPath assigned(path.GetId(), path.GetName(), deviceId, DeviceNameForId_(deviceId));
            model_->setData(model_->index(row, 0), QVariant::fromValue(assigned), Qt::EditRole);
            ++row;
        }
    } catch (const std::exception&) {
        // Without this machine's assignments the paths keep the devices the change log holds.
    }
}

void OutputPathsManagerController::SaveOutputPathDevices_()
{
    // Collected from the whole model and keyed by id, so a path removed earlier is no longer among
    // those written.
    std::map<std::string, CL::OutputPath> paths;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const CL::OutputPath path = model_->PathAt(row);
        paths[path.GetId()] = path;
    }
    SaveOutputPaths(ShowFilePath(), std::move(paths));
}

void OutputPathsManagerController::SaveReportingFailure_()
{
    try {
        SaveOutputPathDevices_();
    } catch (const std::exception& e) {
        // Passed on as a signal, so the exception does not leave a slot called from the window.
        // The model keeps the change although the file was not written.
        emit error(e.what(), "Error Saving Output Paths");
    }
}

int OutputPathsManagerController::CurrentIndex_() const
{
    // Without a window the answer is -1, which the change and delete requests both turn away.
    return qmlObject_ ? qmlObject_->property(window::kCurrentIndex).toInt() : -1;
}

std::string OutputPathsManagerController::DeviceNameForId_(const std::string& id) const
{
    for (const vell::audio::AudioDevice& device : devices_) {
        if (device.deviceIdString == id)
            return device.name;
    }
    // An empty name stands for an id that is not among this machine's devices.
    return {};
}

std::string OutputPathsManagerController::DeviceIdForName_(const std::string& name) const
{
    // The first match wins, so of two devices with the same name only the earlier one can be
    // assigned.
    for (const vell::audio::AudioDevice& device : devices_) {
        if (device.name == name)
            return device.deviceIdString;
    }
    return {};
}

} // namespace vell::qt
