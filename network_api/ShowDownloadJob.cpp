/*
 * Downloads a show from account lookup to finished folder. Run asks for the show information,
 * makes the folder, takes the caller's plan or fetches one, checks its sizes and the disk, then
 * downloads and cleans up. The job thread alone changes the thread list, while each download
 * thread reports its end through inFlight, failed and ended under the mutex. A cancelled run gives
 * an empty ShowInfo; failures are thrown.
 */
#include "ShowDownloadJob.h"

#include "ConsoleLines.h"
#include "IsUsableLocalPath.h"
#include "RemoveExtraFiles.h"
#include "SizeText.h"
#include "StartDownloadThread.h"
#include "vell_core/MakeDirectoryIfNeeded.h"
#include "vell_core/ShowFolderName.h"
#include "vell_networking/DownloadException.h"
#include "vell_networking/DownloadLimit.h"
#include "vell_networking/FreeSpace.h"
#include "vell_networking/NetworkApiInterface.h"
#include "vell_networking/ProductTypeException.h"
#include "vell_paths/Paths.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>

namespace vell_download {

namespace {

using vell::networking::NetworkApiInterface;
using vell::networking::ShowInfo;

constexpr size_t kMostInFlight = 16;
// Setting the cancel flag wakes nobody, so each wait below looks at it again after this time.
constexpr int kCancelCheckMs = 100;
// Room left on the disk beside the show's files, for the temporary copies and whatever
// else the system writes meanwhile.
constexpr uint64_t kFreeSpaceMargin = vell::networking::DownloadLimit::kFileCap;

// Stays at the largest value instead of wrapping. Comparing b with max - a cannot overflow itself:
// for a = max - 5 and b = 10, 10 > 5 gives max.
uint64_t SaturatingSum(uint64_t a, uint64_t b)
{
    return b > std::numeric_limits<uint64_t>::max() - a ? std::numeric_limits<uint64_t>::max() : a + b;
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
    // Looked at before the reply, so a cancelled job ends quietly even when the request failed.
    if (Cancelled_())
        return {};
    // A status-200 body that could not be read has no record: it is no show information either.
    if (info.code != NetworkApiInterface::API_SUCCESS || !info.payload)
        throw DownloadException("Unable to Get Show Information." + info.GetDisplayMessage());

    callbacks->statusChanged("Getting Show Data...");
    const vell::LicenseType product = vell::LicenseTypeFromString(info.payload->license_type);
    // None accepts either product. The check comes before the folder is made, so a mismatch
    // creates no folder.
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

    CheckPlan_(files, showFolder);
    // The result is kept rather than acted on at once, so that a cancelled download is cleaned up
    // too.
    const bool finished = DownloadFiles_(files, showFolder);
    RemoveExtraFiles(showFolder);
    // The flag is read again because it may have been set during the cleanup.
    if (!finished || Cancelled_())
        return {};
    vell::networking::PrintLine("Download Complete. The Show '" + info.payload->show_name + "' is now ready.");
    return *info.payload;
}

// Before anything is fetched: every listed size within its cap, the total announced,
// and room for it all on the show folder's disk.
void ShowDownloadJob::CheckPlan_(const DownloadPlan& plan, const std::string& showFolder) const
{
    uint64_t total = 0;
    for (const DownloadPlanEntry& entry : plan.entries) {
        const uint64_t cap = vell::networking::DownloadLimit::CapOf(entry.fileType);
        if (entry.size > cap) {
            const std::string name = entry.localPath.empty() ? entry.cloudId : entry.localPath;
            throw DownloadException("Refused to download \"" + name + "\": the server lists it at " +
                                    std::to_string(entry.size) + " bytes, more than the " +
                                    vell::networking::SizeText(cap) + " such a file may have.");
        }
        total = SaturatingSum(total, entry.size);
    }
    // long has 32 bits on Windows: there a total of 3221225472 bytes (3 GiB) is announced as
    // 2147483647.
    callbacks->totalBytes(static_cast<long>(std::min<uint64_t>(total, std::numeric_limits<long>::max())));
    // An empty plan still announces its total of 0, but needs no disk space.
    if (plan.entries.empty())
        return;
    // Files of 100 MiB in all need 164 MiB free, the margin being 64 MiB.
    const uint64_t needed = SaturatingSum(total, kFreeSpaceMargin);
    const std::optional<uint64_t> available = vell::networking::FreeSpace(showFolder);
    // When the free space cannot be found out, the download goes ahead.
    if (available && *available < needed)
        throw DownloadException("Not enough free disk space for the show download: its files need " +
                                std::to_string(needed) + " bytes with a margin of " +
                                vell::networking::SizeText(kFreeSpaceMargin) + ", and only " +
                                std::to_string(*available) + " bytes are free on the disk of \"" + showFolder + "\".");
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
        // Files already running are still waited for, and WaitForAll_ then tells a cancelled job
        // from a failed one.
        if (!WaitForRoom_())
            return WaitForAll_();
        StartOrRefuse_(entry, showFolder);
    }
    return WaitForAll_();
}

void ShowDownloadJob::StartOrRefuse_(const DownloadPlanEntry& entry, const std::string& showFolder)
{
    const std::string destination = showFolder + entry.localPath;
    // Checked before any folder is created from the path. The refused thread is never started, so
    // it enters neither inFlight nor ended, and a later wait() on it returns at once.
    if (!vell::networking::IsUsableLocalPath(entry.localPath)) {
        // Kept in its place as a failed file, so that it counts like any other failure.
        auto refused = std::make_unique<DownloadThread>(entry.cloudId, entry.link, destination, callbacks);
        refused->error = "Refused to store file " + entry.cloudId + ": no usable file name.";
        vell::networking::PrintErrorLine(refused->error);
        threads.push_back(std::move(refused));
        // Threads started earlier may be setting failed at this moment.
        const std::lock_guard<std::mutex> lock(mutex);
        failed = true;
        return;
    }
    const std::filesystem::path folder = std::filesystem::path(destination).parent_path();
    if (!std::filesystem::is_directory(folder))
        std::filesystem::create_directories(folder);
    // Told of its end before it starts, so that no end goes unseen.
    vell::networking::DownloadLimit limit;
    limit.listedSize = entry.size;
    limit.cap = vell::networking::DownloadLimit::CapOf(entry.fileType);
    auto thread = std::make_unique<DownloadThread>(entry.cloudId, entry.link, destination, callbacks, limit);
    DownloadThread* const started = thread.get();
    // The direct connection runs the handler in the ending thread. A queued one would need an
    // event loop in the job thread, which is blocked in its waits, so inFlight would never fall.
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
        // Counted before the start: a very short download could otherwise end first and take the
        // unsigned inFlight below 0, to a huge value that blocks the window.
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
    // With 16 in flight this waits; at 15 it goes on. A failure wakes it through changed, a cancel
    // is noticed within about 100 ms.
    while (!failed && inFlight >= kMostInFlight && !Cancelled_())
        changed.wait_for(lock, std::chrono::milliseconds(kCancelCheckMs));
    for (auto it = threads.begin(); it != threads.end();) {
        // An entry in ended means its handler has released the mutex, so wait() under this lock
        // cannot deadlock. It is still needed, since finished is emitted shortly before the thread
        // is really over.
        if (ended.count(it->get()) != 0 && (*it)->success) {
            (*it)->wait();
            // Forgotten before the object is destroyed: a later thread may get the same address
            // and would be taken for ended while still running.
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
        // Waits in short slices so that a cancel is seen during a long file. All threads are asked
        // to stop together, and only once; the loop then goes on until each has ended.
        while (!thread->wait(QDeadlineTimer(kCancelCheckMs))) {
            if (!stopping && Cancelled_()) {
                for (const auto& running : threads)
                    running->requestInterruption();
                stopping = true;
            }
        }
    }
    // A cancel goes before failures, as interrupted files may count as failed too. Otherwise
    // WaitForAllThreads, with every thread already over, reports the first failed file.
    if (Cancelled_())
        return false;
    WaitForAllThreads(threads);
    return true;
}

} // namespace vell_download
