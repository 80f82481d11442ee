#include "ShowDownloadJob.h"

#include "ConsoleLines.h"
#include "RemoveExtraFiles.h"
#include "StartDownloadThread.h"
#include "vell_core/MakeDirectoryIfNeeded.h"
#include "vell_core/ShowFolderName.h"
#include "vell_networking/DownloadException.h"
#include "vell_networking/NetworkApiInterface.h"
#include "vell_networking/PlainFileName.h"
#include "vell_networking/ProductTypeException.h"
#include "vell_paths/Paths.h"

#include <QDeadlineTimer>

#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace vell_download {

namespace {

using vell::networking::NetworkApiInterface;
using vell::networking::ShowInfo;

constexpr size_t kMostInFlight = 16;
constexpr int kCancelCheckMs = 100;

// Relative, and every '/'-separated part a plain file name: the file stays inside the
// show folder whatever the plan says.
bool IsUsableLocalPath(const std::string& localPath)
{
    size_t start = 0;
    for (;;) {
        const size_t end = localPath.find('/', start);
        const std::string part = localPath.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || vell::networking::PlainFileName(part) != part)
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

std::string ProductWord(vell::LicenseType product)
{
    switch (product) {
    case vell::LicenseType::Pellmora:
        return "pellmora";
    case vell::LicenseType::Tessaly:
        return "tessaly";
    default:
        throw std::runtime_error("ShowInfo returned unsupported License Type " + vell::LicenseTypeToString(product));
    }
}

} // namespace

ShowDownloadJob::ShowDownloadJob(std::shared_ptr<vell::networking::DownloadCallbacks> callbacks,
                                 std::atomic<bool>* cancel)
    : callbacks(std::move(callbacks)), cancel(cancel)
{
}

ShowDownloadJob::~ShowDownloadJob()
{
    // All at once, so that destroying the threads one by one does not wait for each in turn.
    for (const auto& thread : threads)
        thread->requestInterruption();
}

ShowInfo ShowDownloadJob::Run(const std::string& accountHash, const std::string& dataFolder,
                              vell::LicenseType expectedProduct, const DownloadPlan* plan)
{
    NetworkApiInterface client;
    client.SetCredentials(accountHash, vell::LicenseType::None);
    callbacks->statusChanged("Getting Show Info...");
    const auto info = client.GetShowInfo();
    if (Cancelled_())
        return {};
    // A status-200 body that could not be read has no record: it is no show information either.
    if (info.code != NetworkApiInterface::API_SUCCESS || !info.payload)
        throw DownloadException("Unable to Get Show Information." + info.GetDisplayMessage());

    callbacks->statusChanged("Getting Show Data...");
    const vell::LicenseType product = vell::LicenseTypeFromString(info.payload->license_type);
    if (expectedProduct != vell::LicenseType::None && expectedProduct != product)
        throw ProductTypeException(vell::LicenseTypeToString(product));
    const std::string showFolder = MakeShowFolder_(*info.payload, dataFolder);

    DownloadPlan files;
    if (plan) {
        files = *plan;
    } else {
        if (Cancelled_()) {
            RemoveExtraFiles(showFolder);
            return {};
        }
        callbacks->statusChanged("Getting Show Files...");
        const auto listing = client.GetAllShowFiles();
        if (listing.code != NetworkApiInterface::API_SUCCESS || !listing.payload)
            throw DownloadException("Getting file list failed: " + listing.GetDisplayMessage());
        files = GetDownloadPlan(*listing.payload);
    }

    long total = 0;
    for (const DownloadPlanEntry& entry : files.entries)
        total += static_cast<long>(entry.size);
    callbacks->totalBytes(total);

    const bool finished = DownloadFiles_(files, showFolder);
    RemoveExtraFiles(showFolder);
    if (!finished || Cancelled_())
        return {};
    vell::networking::PrintLine("Download Complete. The Show '" + info.payload->show_name + "' is now ready.");
    return *info.payload;
}

bool ShowDownloadJob::Cancelled_() const
{
    return cancel != nullptr && cancel->load();
}

std::string ShowDownloadJob::MakeShowFolder_(const ShowInfo& info, const std::string& dataFolder) const
{
    const std::string word = ProductWord(vell::LicenseTypeFromString(info.license_type));
    const std::string root = dataFolder.empty() ? vell::paths::UserDataBasePath().toStdString() : dataFolder;
    const std::string productFolder = root + "/" + word;
    vell::MakeDirectoryIfNeeded(productFolder);
    const std::string showFolder =
        productFolder + "/" + vell::ShowFolderName(info.customer_name, info.show_name, info.license_id);
    vell::MakeDirectoryIfNeeded(showFolder);
    return showFolder + "/";
}

// A sliding window: the next file starts as soon as any one ends, so that a slow file
// does not hold back the fifteen others.
bool ShowDownloadJob::DownloadFiles_(const DownloadPlan& plan, const std::string& showFolder)
{
    for (const DownloadPlanEntry& entry : plan.entries) {
        if (!WaitForRoom_())
            return WaitForAll_();
        StartOrRefuse_(entry, showFolder);
    }
    return WaitForAll_();
}

void ShowDownloadJob::StartOrRefuse_(const DownloadPlanEntry& entry, const std::string& showFolder)
{
    const std::string destination = showFolder + entry.localPath;
    if (!IsUsableLocalPath(entry.localPath)) {
        // Kept in its place as a failed file, so that it counts like any other failure.
        auto refused = std::make_unique<DownloadThread>(entry.cloudId, entry.link, destination, callbacks);
        refused->error = "Refused to store file " + entry.cloudId + ": no usable file name.";
        vell::networking::PrintErrorLine(refused->error);
        threads.push_back(std::move(refused));
        const std::lock_guard<std::mutex> lock(mutex);
        failed = true;
        return;
    }
    const std::filesystem::path folder = std::filesystem::path(destination).parent_path();
    if (!std::filesystem::is_directory(folder))
        std::filesystem::create_directories(folder);
    // Told of its end before it starts, so that no end goes unseen.
    auto thread = std::make_unique<DownloadThread>(entry.cloudId, entry.link, destination, callbacks);
    DownloadThread* const started = thread.get();
    QObject::connect(
        started, &QThread::finished, started,
        [this, started] {
            const std::lock_guard<std::mutex> lock(mutex);
            ended.insert(started);
            --inFlight;
            if (!started->success)
                failed = true;
            changed.notify_all();
        },
        Qt::DirectConnection);
    threads.push_back(std::move(thread));
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ++inFlight;
    }
    started->start(QThread::InheritPriority);
}

// Finished good files are let go on the way; failed ones stay, in plan order, for the
// error. False once the job was cancelled or a file failed: nothing more starts then.
bool ShowDownloadJob::WaitForRoom_()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!failed && inFlight >= kMostInFlight && !Cancelled_())
        changed.wait_for(lock, std::chrono::milliseconds(kCancelCheckMs));
    for (auto it = threads.begin(); it != threads.end();) {
        if (ended.count(it->get()) != 0 && (*it)->success) {
            (*it)->wait();
            ended.erase(it->get());
            it = threads.erase(it);
        } else {
            ++it;
        }
    }
    return !failed && !Cancelled_();
}

bool ShowDownloadJob::WaitForAll_()
{
    bool stopping = false;
    for (const auto& thread : threads) {
        while (!thread->wait(QDeadlineTimer(kCancelCheckMs))) {
            if (!stopping && Cancelled_()) {
                for (const auto& running : threads)
                    running->requestInterruption();
                stopping = true;
            }
        }
    }
    if (Cancelled_())
        return false;
    WaitForAllThreads(threads);
    return true;
}

} // namespace vell_download
