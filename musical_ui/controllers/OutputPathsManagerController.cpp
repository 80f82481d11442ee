#include "musical_ui/controllers/OutputPathsManagerController.h"

#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/OutputPathsWindowQml.h"

#include "sfx/DeviceControlWin32.h"
#include "vell_core/Directories.h"
#include "vell_core/JsonDocument.h"
#include "vell_core/JsonSyntaxError.h"
#include "vell_core/WriteFileAtomically.h"

#include <QUuid>
#include <QVariant>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace vell::qt {

namespace window = output_paths_window;

namespace {

// A JSON string literal: quotes, backslashes and control characters escaped, every
// other byte as it is.
std::string JsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// A member that is missing or not a string, or an entry that is no object, counts as
// missing.
bool HasString(const vell::JsonValue& object, const char* name)
{
    try {
        if (!object.Has(name))
            return false;
        object.Member(name).String();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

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
    if (qmlObject_)
        qmlObject_->setProperty(window::kModel, QVariant::fromValue(static_cast<QObject*>(model_.get())));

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
    QStringList deviceList{QString::fromLatin1(window::kDefaultDevice)};
    for (const vell::audio::AudioDevice& device : devices_)
        deviceList.append(QString::fromStdString(device.name));
    if (qmlObject_)
        qmlObject_->setProperty(window::kDeviceList, deviceList);

    ApplyMachineDevices_(paths);

    if (qmlObject_ && model_->rowCount() > 0)
        qmlObject_->setProperty(window::kCurrentIndex, 0);
}

OutputPathsManagerController::~OutputPathsManagerController()
{
    if (qmlObject_)
        QMetaObject::invokeMethod(qmlObject_, "close");
}

std::map<std::string, CL::OutputPath> OutputPathsManagerController::LoadOutputPaths(const std::string& filePath)
{
    std::ifstream file(filePath, std::ios::binary);
    if (!file.is_open() || std::filesystem::is_directory(filePath))
        throw std::runtime_error("The Output path config file " + filePath + " does not exist.");
    std::stringstream text;
    text << file.rdbuf();

    std::unique_ptr<vell::JsonDocument> document;
    try {
        document = std::make_unique<vell::JsonDocument>(text.str());
    } catch (const vell::JsonSyntaxError& e) {
        throw std::runtime_error("The output path config file has a parse error: " + std::to_string(e.Code()) + " " +
                                 e.Reason());
    }
    const vell::JsonValue root = document->Root();
    bool hasMember = false;
    try {
        hasMember = root.Has("outputpaths");
    } catch (const std::exception&) {
        hasMember = false;
    }
    if (!hasMember)
        throw std::runtime_error(
            "The output path config file does not contain a field called \"outputpaths\" and cannot be read.");
    std::vector<vell::JsonValue> entries;
    try {
        entries = root.Member("outputpaths").Elements();
    } catch (const std::exception&) {
        throw std::runtime_error(
            "The output path config file's \"outputpaths\" member is not an array and cannot be read.");
    }

    std::map<std::string, CL::OutputPath> paths;
    std::string previousId;
    for (const vell::JsonValue& entry : entries) {
        if (!HasString(entry, "id")) {
            const std::string where = previousId.empty()
                                          ? std::string("The first outputpath found ")
                                          : "The outputpath after the outputpath with id " + previousId + " ";
            throw std::runtime_error(where + " does not have an id. Failing.");
        }
        const std::string id = entry.Member("id").String();
        previousId = id;
        if (!HasString(entry, "hwid")) {
            const std::string where =
                id.empty() ? std::string("The first outputpath found ") : "The outputpath with id " + id + " ";
            throw std::runtime_error(where + " does not have a hwid. Failing.");
        }
        paths[id] = CL::OutputPath(id, {}, entry.Member("hwid").String());
    }
    return paths;
}

void OutputPathsManagerController::SaveOutputPaths(const std::string& filePath,
                                                   std::map<std::string, CL::OutputPath> paths)
{
    std::string text = "{\"outputpaths\":[";
    bool first = true;
    for (const auto& [id, path] : paths) {
        if (!first)
            text += ",";
        first = false;
        text += "{\"id\":" + JsonString(id) + ",\"hwid\":" + JsonString(path.GetDeviceId()) + "}";
    }
    text += "]}";
    vell::WriteFileAtomically(filePath, text);
}

void OutputPathsManagerController::onPathCreationRequest(QString pathName, QString pathDevice)
{
    const std::string deviceId = DeviceIdForName_(pathDevice.toStdString());
    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    const std::string name = model_->UniquePathName(pathName.toStdString());
    model_->AddOrReplacePath(CL::OutputPath(id, name, deviceId, pathDevice.toStdString()));
    SaveReportingFailure_();
}

void OutputPathsManagerController::onPathChangeRequest(QString pathName, QString pathDeviceName)
{
    const int row = CurrentIndex_();
    if (row < 0 || row >= model_->rowCount())
        return;
    const std::string deviceId = DeviceIdForName_(pathDeviceName.toStdString());
    const QModelIndex index = model_->index(row, 0);
    const CL::OutputPath path(model_->PathAt(row).GetId(), pathName.toStdString(), deviceId,
                              pathDeviceName.toStdString());
    model_->setData(index, QVariant::fromValue(path), Qt::EditRole);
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
        const std::map<std::string, CL::OutputPath> machine = LoadOutputPaths(ShowFilePath());
        int row = 0;
        for (const auto& [id, path] : paths) {
            const auto found = machine.find(id);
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
        emit error(e.what(), "Error Saving Output Paths");
    }
}

int OutputPathsManagerController::CurrentIndex_() const
{
    return qmlObject_ ? qmlObject_->property(window::kCurrentIndex).toInt() : -1;
}

std::string OutputPathsManagerController::DeviceNameForId_(const std::string& id) const
{
    for (const vell::audio::AudioDevice& device : devices_) {
        if (device.deviceIdString == id)
            return device.name;
    }
    return {};
}

std::string OutputPathsManagerController::DeviceIdForName_(const std::string& name) const
{
    for (const vell::audio::AudioDevice& device : devices_) {
        if (device.name == name)
            return device.deviceIdString;
    }
    return {};
}

} // namespace vell::qt
