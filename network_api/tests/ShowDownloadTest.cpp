/*
 * Runs complete show downloads against a fake local service and checks the files written, the
 * requests made, the callbacks and the console text. The fixture serves files from one temporary
 * folder and lets the job write into another. A typical test creates files and a listing with
 * ServeShow, publishes it with List, and calls Run, which does the job on a second thread and
 * brings its result or exception back in an Outcome. Scripted replies and edits to the listing
 * must be in place before the job starts. The job asks for the show information first, then for
 * the listing unless it was handed a plan, and then for the files.
 */
#include "DownloadTestSupport.h"
#include "FileListingBody.h"
#include "ServiceTest.h"
#include "kit/ThreadNames.h"
#include "vell_networking/DownloadException.h"
#include "vell_networking/FreeSpace.h"
#include "vell_networking/PerformShowDownload.h"
#include "vell_networking/ProductTypeException.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace vell::networking::testing {
namespace {

using vell_download::DownloadException;
using vell_download::PerformShowDownload;
using vell_download::ProductTypeException;

// The customer name, show name and license id joined by hyphens. It must agree with both the fake
// service's usual show information and the listing made by ServeShow.
const std::string kShowFolderName = "Acme Theatre-Demo Show-L-1";
// The general text for a failed transfer. The tests expect a line break, the quoted file name and
// the particular reason after it.
const std::string kNetworkError =
    "There has been a network error. Please check your network connection and try again.";
const std::string kCompletion = "Download Complete. The Show 'Demo Show' is now ready.";

// What one job left behind. A cancelled job has neither an error nor a filled-in info, so a
// missing error alone doesn't mean that the show was downloaded.
struct Outcome {
    ShowInfo info;
    std::exception_ptr error;

    // The text of whatever was thrown, for failure messages.
    std::string Text() const
    {
        // An exception_ptr can't be inspected directly; rethrowing it is the way to reach its
        // text.
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "nothing thrown";
    }

    // The text of the exception, which must be of type E.
    template <typename E>
    std::string Thrown() const
    {
        // A missing or unexpected exception is recorded as a failure and gives an empty string, so
        // the test goes on and its text comparison fails as well.
        if (!error) {
            ADD_FAILURE() << "nothing thrown";
            return {};
        }
        try {
            // The handler for E must come before the general one, which would otherwise catch E
            // too. Types derived from E are accepted.
            std::rethrow_exception(error);
        } catch (const E& e) {
            return e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "unexpected exception type: " << e.what();
        }
        return {};
    }
};

class ShowDownloadTest : public ServiceTest {
protected:
    // The base SetUp hands serviceRoot to the fake service, so it has to be set by then. The
    // constructor is early enough, and the temporary folder already exists because members are
    // built before this body runs.
    ShowDownloadTest() { serviceRoot = served.path().toStdString(); }

    void SetUp() override
    {
        // A failed assertion here returns before the base SetUp, and the test body is then
        // skipped.
        ASSERT_TRUE(served.isValid() && data.isValid());
        ServiceTest::SetUp();
    }

    std::string DataFolder() const { return data.path().toStdString(); }
    std::string ShowFolder(const std::string& product = "tessaly") const
    {
        // The trailing slash lets tests append paths relative to the show folder directly.
        return DataFolder() + "/" + product + "/" + kShowFolderName + "/";
    }

    // Serves <n>.bin of a different size for each entry and returns a listing of them:
    // first the show data, the score and the artwork, then songs "<n>.mid".
    FileInfoList ServeShow(int count)
    {
        // Needs a running service, since the links contain its address. Tests that want a faulty
        // show change the returned listing or the served files afterwards.
        FileInfoList listing;
        listing.customer_name = "Acme Theatre";
        listing.show_name = "Demo Show";
        listing.license_id = "L-1";
        const char* types[] = {"SHOWDATA", "SCORE", "ARTWORK"};
        for (int n = 1; n <= count; ++n) {
            // Size and seed both depend on n (file 1 has 3999 bytes, file 2 has 6998), so a file
            // stored under another's name can't pass the byte comparison.
            const std::string bytes = PseudoRandomBytes(1000 + static_cast<size_t>(n) * 2999, static_cast<uint32_t>(n));
            WriteFile(served.filePath(QString("%1.bin").arg(n)).toStdString(), bytes);
            FileInfo file;
            file.cloud_id = "c" + std::to_string(n);
            file.file_type = n <= 3 ? types[n - 1] : "SONG";
            file.recommended_filename = std::to_string(n) + ".mid";
            file.size = bytes.size();
            file.link = Link(std::to_string(n) + ".bin");
            listing.files.push_back(file);
        }
        return listing;
    }

    std::string Link(const std::string& name) const { return service->baseUrl() + "/files/" + name; }

    void List(const FileInfoList& listing)
    {
        // The body is built from the listing as it is at this call; later changes to the listing
        // don't reach the service.
        service->script("POST", "/getallshowfiles", {{200, FileListingBody(listing)}});
    }

    void ScriptShowInfo(const FakeReply& reply) { service->script("POST", "/getshowinfo", {reply}); }

    // Starts the job on a thread of its own, as the program does.
    std::thread Start(Outcome& outcome, DownloadPlan* plan = nullptr,
                      vell::LicenseType expected = vell::LicenseType::Tessaly, std::atomic<bool>* cancel = nullptr,
                      std::optional<std::string> dataFolder = std::nullopt)
    {
        // No value means the test's own folder, while an empty string is passed on as it is, which
        // is a case of its own for the job.
        const std::string folder = dataFolder.value_or(DataFolder());
        // The outcome is captured by reference, and the plan and cancel flag are copied as
        // pointers. All of them must outlive the thread, and the outcome may be read only after
        // the join.
        return std::thread([=, this, &outcome] {
            kit::threadNames.SetNameOfCurrentThread("show download");
            try {
                outcome.info = PerformShowDownload(kCredential, recording.callbacks, cancel, folder, expected, plan);
            } catch (...) {
                outcome.error = std::current_exception();
            }
        });
    }

    Outcome Run(DownloadPlan* plan = nullptr, vell::LicenseType expected = vell::LicenseType::Tessaly,
                std::atomic<bool>* cancel = nullptr, std::optional<std::string> dataFolder = std::nullopt)
    {
        Outcome outcome;
        // Joining before the return is what makes the outcome complete and free of concurrent
        // writes.
        Start(outcome, plan, expected, cancel, dataFolder).join();
        return outcome;
    }

    // Every listed file lies byte for byte at its local path, and nothing else is there.
    void ExpectShowFiles(const FileInfoList& listing, const std::string& showFolder)
    {
        // Relies on entry i of the plan belonging to <i+1>.bin, so it suits listings whose links
        // and order are still those of ServeShow.
        std::vector<std::string> expected;
        for (size_t i = 0; i < listing.files.size(); ++i) {
            const std::string localPath = GetDownloadPlan(listing).entries[i].localPath;
            expected.push_back(localPath);
            EXPECT_EQ(ReadFile(showFolder + localPath),
                      ReadFile(served.filePath(QString("%1.bin").arg(i + 1)).toStdString()))
                << localPath;
        }
        // Comparing the complete sorted lists also catches leftovers, such as temporary files or
        // strays that should have been removed.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesUnder(showFolder), expected);
    }

    std::vector<LoggedRequest> FileRequests()
    {
        // Leaves out the requests for show information and the listing, so counts made from the
        // result concern file transfers alone.
        std::vector<LoggedRequest> files;
        for (const LoggedRequest& request : service->log()) {
            if (request.path.rfind("/files/", 0) == 0)
                files.push_back(request);
        }
        return files;
    }

    void MakeStrayFiles(const std::string& showFolder)
    {
        // Two information files at the top and a partial file several folders down: the cleanup
        // has to reach both depths.
        WriteFile(showFolder + "sd_local_info", "local");
        WriteFile(showFolder + "pm_server_info", "server");
        WriteFile(showFolder + "data/a/b/c/left.tmp", "part");
    }

    QTemporaryDir served;
    QTemporaryDir data;
    RecordingCallbacks recording;
};

TEST_F(ShowDownloadTest, AWholeShowArrivesWithSixteenTransfersInFlight)
{
    // With 33 files the limit of 16 is filled twice and one file is left over, so places must be
    // reused.
    const FileInfoList listing = ServeShow(33);
    List(listing);
    // File 1 comes at once, files 2 to 16 take two seconds: the 17th must take the place
    // of the first while the others are still under way.
    for (int n = 2; n <= 16; ++n)
        service->script("GET", "/files/" + std::to_string(n) + ".bin",
                        {{200, std::nullopt, "application/octet-stream", 2000}});
    MakeStrayFiles(ShowFolder());

    const Outcome outcome = Run();
    ASSERT_FALSE(outcome.error) << outcome.Text();
    EXPECT_EQ(outcome.info.customer_name, "Acme Theatre");
    EXPECT_EQ(outcome.info.show_name, "Demo Show");
    EXPECT_EQ(outcome.info.expiration_date, 1767225600.0);
    EXPECT_EQ(outcome.info.license_id, "L-1");
    EXPECT_EQ(outcome.info.license_type, "tessaly");
    ExpectShowFiles(listing, ShowFolder());

    const std::vector<LoggedRequest> requests = FileRequests();
    ASSERT_EQ(requests.size(), 33u);
    std::map<int, LoggedRequest> byEntry;
    // "/files/" has 7 characters, so "/files/17.bin" leaves "17.bin", and stoi stops at the dot
    // and gives 17.
    for (const LoggedRequest& request : requests)
        byEntry[std::stoi(request.path.substr(7))] = request;
    // Together with the loop below this shows that a freed place is refilled at once. A job
    // working in batches of 16 would start file 17 after the slow ones had ended.
    EXPECT_GE(byEntry[17].start, byEntry[1].end);
    for (int slow = 2; slow <= 16; ++slow)
        EXPECT_LT(byEntry[17].start, byEntry[slow].end) << "17 waited for " << slow;
    EXPECT_EQ(service->stats().maxInFlight, 16);

    const RecordingCallbacks::Calls calls = recording.Get();
    EXPECT_EQ(calls.statuses,
              (std::vector<std::string>{"Getting Show Info...", "Getting Show Data...", "Getting Show Files..."}));
    long total = 0;
    std::set<std::string> destinations;
    for (const FileInfo& file : listing.files)
        total += static_cast<long>(file.size);
    for (const DownloadPlanEntry& entry : GetDownloadPlan(listing).entries)
        destinations.insert(ShowFolder() + entry.localPath);
    // The total is announced once and for the whole show, not file by file.
    EXPECT_EQ(calls.totals, std::vector<long>{total});
    std::set<std::string> progressNames;
    for (const auto& [name, received, size] : calls.progress)
        progressNames.insert(name);
    // Progress carries the full destination path. Sets are compared because the number of calls
    // for one file isn't fixed.
    EXPECT_EQ(progressNames, destinations);
    EXPECT_TRUE(calls.failures.empty());

    const std::vector<std::string> lines = OutLines();
    for (const char* line :
         {"Removing Extra Files... ", "Removing sd_local_info ...  done.", "Removing pm_server_info ...  done."})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    // The completion text has to be the last line, after the cleanup has reported.
    EXPECT_EQ(lines.back(), kCompletion);
}

TEST_F(ShowDownloadTest, AnEmptyDataFolderMeansTheUsersDataFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // On Linux the user's data folder follows this variable, so the job writes into a temporary
    // folder and leaves the real one alone.
    ASSERT_EQ(setenv("XDG_DATA_HOME", home.path().toUtf8().constData(), 1), 0);
    const FileInfoList listing = ServeShow(2);
    List(listing);
    const Outcome outcome = Run(nullptr, vell::LicenseType::Tessaly, nullptr, std::string());
    // Restored before the assertion below, which may leave the test early and would otherwise pass
    // the setting on to later tests.
    unsetenv("XDG_DATA_HOME");
    ASSERT_FALSE(outcome.error) << outcome.Text();
    ExpectShowFiles(listing, home.path().toStdString() + "/tessaly/" + kShowFolderName + "/");
    EXPECT_TRUE(FilesUnder(DataFolder()).empty());
}

TEST_F(ShowDownloadTest, AnEmptyPlanStillCleansUpAndCompletes)
{
    MakeStrayFiles(ShowFolder());
    // A plan without entries differs from no plan at all: no listing is requested, which is why
    // the log holds just the show information request.
    DownloadPlan empty;
    const Outcome outcome = Run(&empty);
    ASSERT_FALSE(outcome.error) << outcome.Text();
    // A total of 0 is still announced.
    EXPECT_EQ(recording.Get().totals, std::vector<long>{0});
    const std::vector<LoggedRequest> log = service->log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].path, "/getshowinfo");
    EXPECT_EQ(FilesUnder(DataFolder()), std::vector<std::string>{});
    EXPECT_EQ(OutLines().back(), kCompletion);
}

TEST_F(ShowDownloadTest, ShowInformationFailuresWriteNothing)
{
    // Builds readable show information that varies in the license type alone.
    const auto showInfo = [](const char* type) {
        return QByteArray(R"({"show_info":{"customer_name":"Acme Theatre","show_name":"Demo Show",)"
                          R"("expiration_date":1,"license_id":"L-1","license_type":")") +
               type + R"("}})";
    };
    // A status-200 reply that can't be read fails like an error status, with its raw body as the
    // reason. The last row expects None, which accepts either known product but still refuses a
    // type that is neither.
    const struct {
        const char* label;
        FakeReply reply;
        vell::LicenseType expected;
        // Holds a pointer to the Thrown instance for the row's exception type; std::function calls
        // it on the outcome it is given.
        std::function<std::string(const Outcome&)> thrown;
        std::string text;
    } rows[] = {
        {"expired", {404, QByteArray(R"({"message":"Expired"})")}, vell::LicenseType::Tessaly,
         &Outcome::Thrown<DownloadException>, "Unable to Get Show Information.Expired"},
        {"unreadable", {200, QByteArray("not json")}, vell::LicenseType::Tessaly,
         &Outcome::Thrown<DownloadException>, "Unable to Get Show Information.not json"},
        {"other product", {200, showInfo("pellmora")}, vell::LicenseType::Tessaly,
         &Outcome::Thrown<ProductTypeException>, "pellmora"},
        {"unknown product", {200, showInfo("other")}, vell::LicenseType::None,
         &Outcome::Thrown<std::runtime_error>, "ShowInfo returned unsupported License Type none"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ScriptShowInfo(row.reply);
        // A fresh capture keeps an earlier row's error text from satisfying this row's search.
        RestartCapture();
        const Outcome outcome = Run(nullptr, row.expected);
        EXPECT_EQ(row.thrown(outcome), row.text);
        EXPECT_NE(console->Err().find(row.text + "\n"), std::string::npos) << console->Err();
        // Stricter than finding no files: not even an empty product folder may have been created.
        EXPECT_TRUE(std::filesystem::is_empty(DataFolder()));
    }
}

TEST_F(ShowDownloadTest, APellmoraShowGoesToItsOwnFolderWhenAnyProductWillDo)
{
    // None as the expected type means that any known product is accepted, and the folder then
    // follows the type the service reports.
    ScriptShowInfo({200, QByteArray(R"({"show_info":{"customer_name":"Acme Theatre","show_name":"Demo Show",)"
                                    R"("expiration_date":1,"license_id":"L-1","license_type":"pellmora"}})")});
    const FileInfoList listing = ServeShow(3);
    List(listing);
    const Outcome outcome = Run(nullptr, vell::LicenseType::None);
    ASSERT_FALSE(outcome.error) << outcome.Text();
    EXPECT_EQ(outcome.info.license_type, "pellmora");
    ExpectShowFiles(listing, ShowFolder("pellmora"));
}

TEST_F(ShowDownloadTest, AFailedFileListStopsTheJob)
{
    // The body isn't JSON, so it serves as the reason unchanged.
    service->script("POST", "/getallshowfiles", {{500, QByteArray("down")}});
    const Outcome outcome = Run();
    EXPECT_EQ(outcome.Thrown<DownloadException>(), "Getting file list failed: down");
    EXPECT_NE(console->Err().find("Getting file list failed: down\n"), std::string::npos);
}

TEST_F(ShowDownloadTest, TheFirstFailedFileInPlanOrderDecidesAndOnlyGoodFilesAreWritten)
{
    // The exact comparison of the error text below also shows that the page's content isn't
    // repeated in it.
    service->script("GET", "/files/page.bin", {{404, QByteArray("<html>SECRET PAGE</html>"), "text/html"}});
    FileInfoList listing = ServeShow(3);
    // As songs all three go to the data folder, which is why the paths below start with data/.
    for (FileInfo& file : listing.files)
        file.file_type = "SONG";
    listing.files[1].link = Link("page.bin");
    // Without a name this file can't be stored, which gives a second and different failure beside
    // the 404.
    listing.files[2].recommended_filename = "";
    // Both rows contain the same two failures, and swapping their places changes which one comes
    // first in the plan and so which text is thrown.
    const struct {
        bool swapped;
        std::string text;
    } rows[] = {
        {false, kNetworkError + "\n\"2.mid\": Error transferring " + Link("page.bin") +
                    " - server replied: Not Found (code 203)"},
        {true, "Refused to store file c3: no usable file name."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        FileInfoList ordered = listing;
        if (row.swapped)
            std::swap(ordered.files[1], ordered.files[2]);
        List(ordered);
        WriteFile(ShowFolder() + "data/2.mid", "OLD");
        // The first row's run has written this file. Removing it makes the second run prove that
        // it stores the good file itself.
        std::filesystem::remove(ShowFolder() + "data/1.mid");
        RestartCapture();

        const Outcome outcome = Run();
        EXPECT_EQ(outcome.Thrown<DownloadException>(), row.text);
        EXPECT_NE(console->Err().find(row.text + "\n"), std::string::npos);
        EXPECT_EQ(ReadFile(ShowFolder() + "data/1.mid"), ReadFile(served.filePath("1.bin").toStdString()));
        // The failed transfer was meant for this path, and the earlier file must survive it.
        EXPECT_EQ(ReadFile(ShowFolder() + "data/2.mid"), "OLD");
        EXPECT_EQ(FilesUnder(DataFolder()), (std::vector<std::string>{"tessaly/" + kShowFolderName + "/data/1.mid",
                                                                      "tessaly/" + kShowFolderName + "/data/2.mid"}));
        const std::vector<std::string> failures = recording.Get().failures;
        ASSERT_FALSE(failures.empty());
        // Holds in both orders, so the 404 is still reported to the callback when the nameless
        // file decides the exception. Looking at the last failure suits a recorder shared by both
        // runs.
        EXPECT_EQ(failures.back().rfind("Download failed with code 203: ", 0), 0u) << failures.back();
    }
}

TEST_F(ShowDownloadTest, AFailureStopsTheLaterStarts)
{
    // The 16th file fails at once while the first fifteen are still under way: they are
    // held long enough that all sixteen have started also in a slow (sanitizer) build.
    FileInfoList listing = ServeShow(33);
    // Nothing is served under this name, so the reply is an immediate 404.
    listing.files[15].link = Link("missing.bin");
    List(listing);
    for (int n = 1; n <= 15; ++n)
        service->script("GET", "/files/" + std::to_string(n) + ".bin",
                        {{200, std::nullopt, "application/octet-stream", 4000}});
    const Outcome outcome = Run();
    EXPECT_EQ(outcome.Thrown<DownloadException>(), kNetworkError + "\n\"16.mid\": Error transferring " +
                                                       Link("missing.bin") + " - server replied: Not Found (code 203)");
    // After the failure none of the remaining 17 files may be requested, although places become
    // free.
    EXPECT_EQ(FileRequests().size(), 16u);
}

// The file's own reason comes under the general text; the old file stays.
TEST_F(ShowDownloadTest, AFileShorterThanListedFailsWithItsOwnReasonAndKeepsTheOldFile)
{
    FileInfoList listing = ServeShow(4);
    // Overwrites the served file after ServeShow, so the reply is complete in itself and just half
    // of the 2818 bytes listed. Comparing with the listing is what exposes it, hence code 0 in the
    // callback.
    WriteFile(served.filePath("4.bin").toStdString(), std::string(1409, 'x'));
    listing.files[3].size = 2818;
    List(listing);
    WriteFile(ShowFolder() + "data/4.mid", "OLD");
    const Outcome outcome = Run();
    const std::string text = kNetworkError + "\n\"4.mid\": The server sent 1409 bytes where 2818 are listed";
    EXPECT_EQ(outcome.Thrown<DownloadException>(), text);
    EXPECT_NE(console->Err().find(text + "\n"), std::string::npos);
    EXPECT_EQ(ReadFile(ShowFolder() + "data/4.mid"), "OLD");
    const std::vector<std::string> failures = recording.Get().failures;
    EXPECT_EQ(failures, std::vector<std::string>{"Download failed with code 0: The server sent 1409 bytes where 2818 "
                                                 "are listed"});
    // The incomplete download must not leave its temporary file behind either.
    for (const std::string& file : FilesUnder(DataFolder()))
        EXPECT_EQ(file.find(".tmp"), std::string::npos) << file;
}

// Sizes no file of the show can have are refused with the entry's name before anything
// is fetched or summed.
TEST_F(ShowDownloadTest, ListedSizesBeyondTheCapsAreRefusedByName)
{
    // 67108865 is 64 MiB plus one byte, the smallest size that must be refused. Two files of 5 *
    // 10^18 bytes add up to 10^19, more than a signed 64-bit total can hold, so the caps have to
    // be checked before summing.
    const struct {
        const char* label;
        size_t entry;
        std::string type;
        uint64_t size;
        std::string text;
    } rows[] = {
        {"5 * 10^18 bytes", 3, "SONG", 5000000000000000000u,
         "Refused to download \"data/4.mid\": the server lists it at 5000000000000000000 bytes, more than the 2 GiB "
         "such a file may have."},
        {"a show data file beyond 64 MiB", 0, "SHOWDATA", 64 * 1024 * 1024 + 1,
         "Refused to download \"Acme Theatre-Demo Show-L-1.showdata\": the server lists it at 67108865 bytes, more "
         "than the 64 MiB such a file may have."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Comes before List, so the new listing is scripted on a service that has been reset.
        service->reset();
        FileInfoList listing = ServeShow(5);
        listing.files[row.entry].size = row.size;
        // A second oversized entry of the same type stands last, and the error must name the
        // earlier one.
        listing.files[4].size = row.size;
        listing.files[4].file_type = row.type;
        List(listing);
        const Outcome outcome = Run();
        EXPECT_EQ(outcome.Thrown<DownloadException>(), row.text);
        EXPECT_TRUE(FileRequests().empty());
        EXPECT_TRUE(recording.Get().totals.empty());
    }
    EXPECT_TRUE(FilesUnder(DataFolder()).empty());
}

TEST_F(ShowDownloadTest, TooLittleFreeSpaceFailsBeforeAnythingIsWrittenNamingBothFigures)
{
    const FileInfoList listing = ServeShow(3);
    List(listing);
    // The three files need 3999 + 6998 + 9997 = 20994 bytes, and the margin raises that to
    // 67129858 in the expected text.
    uint64_t total = 0;
    for (const FileInfo& file : listing.files)
        total += file.size;
    std::vector<std::string> asked;
    std::mutex askedMutex;
    // The job runs on another thread, hence the lock around the list of folders asked about.
    SetFreeSpaceQuery([&](const std::string& folder) -> std::optional<uint64_t> {
        const std::lock_guard<std::mutex> lock(askedMutex);
        asked.push_back(folder);
        // A million bytes would hold the files themselves, so the refusal shows that the margin
        // counts.
        return 1000000;
    });
    const Outcome outcome = Run();
    // Must happen before the test ends, as the query refers to this function's local variables.
    SetFreeSpaceQuery(nullptr);
    EXPECT_EQ(outcome.Thrown<DownloadException>(),
              "Not enough free disk space for the show download: its files need " +
                  std::to_string(total + 64 * 1024 * 1024) + " bytes with a margin of 64 MiB, and only 1000000 bytes "
                  "are free on the disk of \"" + ShowFolder() + "\".");
    // One question for the whole show, about the folder it goes to.
    EXPECT_EQ(asked, std::vector<std::string>{ShowFolder()});
    EXPECT_TRUE(FileRequests().empty());
    EXPECT_TRUE(FilesUnder(DataFolder()).empty());
}

TEST_F(ShowDownloadTest, AFolderAtTheDestinationFailsThatFile)
{
    const FileInfoList listing = ServeShow(4);
    // Writing a file beneath it makes data/4.mid a folder, which the download can't replace.
    WriteFile(ShowFolder() + "data/4.mid/inside", "kept");
    // With a plan given no listing is requested, so none is published here.
    DownloadPlan plan = GetDownloadPlan(listing);
    const Outcome outcome = Run(&plan);
    const std::string text = outcome.Thrown<DownloadException>();
    EXPECT_NE(text.find(ShowFolder() + "data/4.mid"), std::string::npos) << text;
    EXPECT_EQ(ReadFile(ShowFolder() + "data/4.mid/inside"), "kept");
}

TEST_F(ShowDownloadTest, ANameAtTheSystemsLimitDownloadsAndALongerOneIsRefusedWithItsReason)
{
    FileInfoList listing = ServeShow(2);
    // 251 letters and the 4 characters of ".mid" make exactly 255 bytes; the next name comes to
    // 300.
    const std::string longest = std::string(251, 'a') + ".mid";
    const std::string tooLong = std::string(296, 'b') + ".mid";
    for (FileInfo& file : listing.files)
        file.file_type = "SONG";
    listing.files[0].recommended_filename = longest;
    listing.files[1].recommended_filename = tooLong;
    List(listing);

    const Outcome outcome = Run();
    const std::string text = "Cannot store \"" + ShowFolder() + "data/" + tooLong +
                             "\": its name is 300 bytes long, more than the 255 the system allows";
    EXPECT_EQ(outcome.Thrown<DownloadException>(), text);
    EXPECT_NE(console->Err().find(text + "\n"), std::string::npos);
    EXPECT_EQ(ReadFile(ShowFolder() + "data/" + longest), ReadFile(served.filePath("1.bin").toStdString()));
    EXPECT_EQ(FilesUnder(ShowFolder()), std::vector<std::string>{"data/" + longest});
    const std::vector<LoggedRequest> requests = FileRequests();
    // The name that is too long is refused before its file is requested, while the other file
    // still arrives.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/files/1.bin");
}

TEST_F(ShowDownloadTest, NoNameFromTheServerOrThePlanLeavesTheShowFolder)
{
    FileInfoList listing = ServeShow(3);
    // Names from the service are reduced to their last part and not refused: "../escape.bin"
    // becomes "escape.bin", and "a/../../b" becomes "b" in the songs' folder.
    const struct {
        const char* type;
        const char* name;
    } names[] = {{"LOG", "../escape.bin"}, {"ODD", "/abs.bin"}, {"SONG", "a/../../b"}};
    for (size_t i = 0; i < std::size(names); ++i) {
        listing.files[i].file_type = names[i].type;
        listing.files[i].recommended_filename = names[i].name;
    }
    List(listing);
    Outcome outcome = Run();
    ASSERT_FALSE(outcome.error) << outcome.Text();
    const std::string show = "tessaly/" + kShowFolderName + "/";
    EXPECT_EQ(FilesUnder(DataFolder()), (std::vector<std::string>{show + "abs.bin", show + "data/b", show + "escape.bin"}));
    EXPECT_EQ(ReadFile(ShowFolder() + "abs.bin"), ReadFile(served.filePath("2.bin").toStdString()));

    // A caller's plan is checked as strictly: none of these entries is fetched.
    DownloadPlan plan;
    // Paths in a plan are not reduced like the names above but refused as they stand, even
    // "data//x.bin", which would stay inside the show folder.
    for (const char* localPath : {"../x.bin", "/tmp/x.bin", "data/../x.bin", "data//x.bin", "data/", "a\\..\\x", ""}) {
        DownloadPlanEntry entry;
        entry.cloudId = localPath;
        entry.localPath = localPath;
        // The link works, so the path alone is the reason for refusing the entry.
        entry.link = Link("1.bin");
        plan.entries.push_back(entry);
    }
    // Clears the first run's requests from the log, so that the emptiness checked below concerns
    // this run.
    service->reset();
    outcome = Run(&plan);
    EXPECT_EQ(outcome.Thrown<DownloadException>(), "Refused to store file ../x.bin: no usable file name.");
    EXPECT_TRUE(FileRequests().empty());
    // The files of the first run are still there: a refused plan doesn't remove what was stored
    // before.
    EXPECT_EQ(FilesUnder(DataFolder()), (std::vector<std::string>{show + "abs.bin", show + "data/b", show + "escape.bin"}));
}

TEST_F(ShowDownloadTest, CancelStopsTheTransfersAtOnce)
{
    ServiceSettings settings = GetServiceSettings();
    // With a limit of five minutes a stalled transfer can't end by itself during the test, so a
    // quick return must come from the cancel. TearDown restores the default settings.
    settings.downloadTimeout = std::chrono::milliseconds(300000);
    SetServiceSettings(settings);
    const FileInfoList listing = ServeShow(40);
    List(listing);
    // File 1 alone can finish, so exactly one place is refilled and the count stays at 16 + 1 =
    // 17.
    for (int n = 2; n <= 40; ++n)
        service->script("GET", "/files/" + std::to_string(n) + ".bin",
                        {{200, std::nullopt, "application/octet-stream", 0, "stall"}});
    const std::string first = ShowFolder() + GetDownloadPlan(listing).entries[0].localPath;
    // Progress is searched for an equal tuple of path, received and size; equal numbers mean that
    // the file has arrived completely.
    const uint64_t firstSize = static_cast<uint64_t>(listing.files[0].size);

    std::atomic<bool> cancel{false};
    Outcome outcome;
    std::thread job = Start(outcome, nullptr, vell::LicenseType::Tessaly, &cancel);
    // Cancel once the first file has arrived and the 17th has taken its place.
    service->waitForRequests("/files/", 17);
    // Must stay non-fatal: returning from here with the job unjoined would destroy a running
    // thread and end the program.
    EXPECT_TRUE(recording.WaitUntil(
        [&](const RecordingCallbacks::Calls& calls) {
            return std::find(calls.progress.begin(), calls.progress.end(),
                             std::make_tuple(first, firstSize, firstSize)) != calls.progress.end();
        },
        std::chrono::seconds(10)));
    QElapsedTimer clock;
    clock.start();
    cancel = true;
    job.join();
    EXPECT_LT(clock.elapsed(), 5000);

    // Cancelling isn't reported as an error; the empty information is how a caller can tell.
    EXPECT_FALSE(outcome.error);
    EXPECT_TRUE(outcome.info.show_name.empty() && outcome.info.license_id.empty());
    EXPECT_EQ(console->Out().find(kCompletion), std::string::npos);
    EXPECT_EQ(FileRequests().size(), 17u);
    // The file that had finished is kept, and the stalled ones leave no partial files.
    EXPECT_EQ(FilesUnder(DataFolder()), std::vector<std::string>{"tessaly/" + kShowFolderName + "/" +
                                                                 GetDownloadPlan(listing).entries[0].localPath});
    EXPECT_EQ(ReadFile(first), ReadFile(served.filePath("1.bin").toStdString()));
    EXPECT_TRUE(recording.Get().failures.empty());
}

TEST_F(ShowDownloadTest, CancelBeforeTheStartWritesNothing)
{
    std::atomic<bool> cancel{true};
    const Outcome outcome = Run(nullptr, vell::LicenseType::Tessaly, &cancel);
    EXPECT_FALSE(outcome.error);
    EXPECT_TRUE(outcome.info.show_name.empty());
    // The flag is heeded after the show information has been asked for and before any folder is
    // made, which is why one request is still logged.
    EXPECT_TRUE(std::filesystem::is_empty(DataFolder()));
    const std::vector<LoggedRequest> log = service->log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].path, "/getshowinfo");
}

} // namespace
} // namespace vell::networking::testing
