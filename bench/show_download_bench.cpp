// Downloads a show from the local test service with the show download and with curl
// fetching the same URLs 16 at a time, taking turns, and compares the median times:
//   local:   48 files of 4 MiB and 2 of 32 MiB over the loopback as it is;
//   slowed:  48 files of 64 KiB to 1 MiB over a link that adds 20 ms to every request
//            and carries 8 MiB a second in all.
// A ratio of at most 1.1 is the goal of each. Fails when a downloaded file differs from
// its source.
#include "BenchReport.h"
#include "FakeService.h"
#include "FileListingBody.h"
#include "vell_networking/PerformShowDownload.h"
#include "vell_networking/ServiceSettings.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using vell::networking::testing::FakeService;
namespace fs = std::filesystem;

constexpr int kRuns = 5;
constexpr double kGoal = 1.1;
constexpr size_t kKiB = 1024;
constexpr size_t kMiB = 1024 * kKiB;
// The folder the copies are looked for in: customer, show name and license id joined by hyphens.
// It must agree with the values in Listing, or the comparison finds no files.
const std::string kShowFolder = "Acme Theatre-Demo Show-L-1";

struct SourceFile {
    std::string name;
    size_t size;
};

struct Scenario {
    std::string name;
    std::function<size_t(int index)> size;
    int files;
    int requestDelayMs;
    double linkBytesPerSecond;
};

// Fills the files from one xorshift generator that runs on from file to file, so no two start
// alike and a mixed-up copy shows in the comparison. The fixed seed gives the same bytes every
// time; it must not be 0, which the shifts would leave at 0. Sizes must be multiples of 8, since
// size bytes are written from size / 8 whole words.
std::vector<SourceFile> MakeSources(const std::string& folder, const Scenario& scenario)
{
    std::vector<SourceFile> files;
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < scenario.files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "file%02d.bin", i);
        const size_t size = scenario.size(i);
        std::vector<uint64_t> words(size / sizeof(uint64_t));
        for (uint64_t& word : words) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        std::ofstream(folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(size));
        files.push_back({name, size});
    }
    return files;
}

// Describes the files for the service's reply to /getallshowfiles. The links are the same URLs
// that RunCurl builds, and the recommended names are the ones RunScenario looks for when it
// compares the copies.
vell::networking::FileInfoList Listing(const std::vector<SourceFile>& files, const std::string& baseUrl)
{
    vell::networking::FileInfoList listing;
    listing.customer_name = "Acme Theatre";
    listing.show_name = "Demo Show";
    listing.license_id = "L-1";
    for (const SourceFile& source : files) {
        vell::networking::FileInfo file;
        file.cloud_id = source.name;
        file.file_type = "SONG";
        file.recommended_filename = source.name;
        file.size = static_cast<int64_t>(source.size);
        file.link = baseUrl + "/files/" + source.name;
        listing.files.push_back(file);
    }
    return listing;
}

// Standard output and error go to /dev/null while it lives.
class Silence {
public:
    Silence()
    {
        // Text still buffered goes to the real output before the descriptors change. The
        // destructor flushes again before it restores them, so what was printed meanwhile is
        // dropped, not shown late.
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        const int null = open("/dev/null", O_WRONLY);
        for (int fd : {1, 2}) {
            saved[fd - 1] = dup(fd);
            dup2(null, fd);
        }
        close(null);
    }
    ~Silence()
    {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        for (int fd : {1, 2}) {
            dup2(saved[fd - 1], fd);
            close(saved[fd - 1]);
        }
    }
    // A copy would restore from descriptors that the first destructor had already closed.
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

private:
    int saved[2] = {-1, -1};
};

// Wall-clock time. The output is redirected before the clock starts and restored after its last
// reading, so neither step is part of the figure.
double Seconds(const std::function<void()>& run)
{
    Silence silence;
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes no address: the service's address is in the settings that RunScenario stores beforehand.
// The callbacks do nothing, so a failure reported through them raises no error here; in the last
// run it shows as a missing or different file.
void RunOurs(const std::string& dataFolder)
{
    auto callbacks = std::make_shared<vell::networking::DownloadCallbacks>();
    callbacks->statusChanged = [](std::string) {};
    callbacks->downloadFailed = [](std::string) {};
    callbacks->fileProgress = [](std::string, uint64_t, uint64_t) {};
    callbacks->totalBytes = [](long) {};
    vell_download::PerformShowDownload("bench", callbacks, nullptr, dataFolder, vell::LicenseType::None, nullptr);
}

void RunCurl(const std::string& folder, const std::vector<SourceFile>& files, const std::string& baseUrl)
{
    // With --fail an HTTP error counts as a failure instead of its body being saved as the file.
    // Each -o goes with the URL after it. QProcess uses no shell, so the * reaches curl as it
    // stands.
    QStringList arguments{"--parallel", "--parallel-max", "16", "--noproxy", "*", "-s", "--fail"};
    for (const SourceFile& file : files)
        arguments << "-o" << QString::fromStdString(folder + "/" + file.name)
                  << QString::fromStdString(baseUrl + "/files/" + file.name);
    QProcess curl;
    curl.setStandardOutputFile(QProcess::nullDevice());
    curl.setStandardErrorFile(QProcess::nullDevice());
    curl.start("curl", arguments);
    // The -1 waits without limit in place of QProcess's default of 30 seconds. The wait also
    // returns false when curl could not be started.
    if (!curl.waitForFinished(-1) || curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0)
        throw std::runtime_error("curl failed with exit code " + std::to_string(curl.exitCode()));
}

// Gives an empty string for a file that cannot be opened; as no source is empty, a missing copy
// counts as different.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool RunScenario(const Scenario& scenario)
{
    QTemporaryDir work;
    if (!work.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    const std::string root = work.path().toStdString();
    const std::string sources = root + "/source";
    fs::create_directory(sources);
    const std::vector<SourceFile> files = MakeSources(sources, scenario);

    // The service must exist before the listing is built, because the links need its base URL.
    FakeService service(sources);
    vell::networking::testing::FakeReply listing{
        200, vell::networking::testing::FileListingBody(Listing(files, service.baseUrl()))};
    listing.delayMs = scenario.requestDelayMs;
    service.script("POST", "/getallshowfiles", {listing});
    vell::networking::testing::FakeReply info;
    info.delayMs = scenario.requestDelayMs;
    if (scenario.requestDelayMs > 0) {
        // The show information keeps its default body; only the delay is scripted.
        info.body = QByteArray(R"({"show_info": {"customer_name": "Acme Theatre", "show_name": "Demo Show",)"
                               R"( "expiration_date": 1767225600, "license_id": "L-1", "license_type": "tessaly"}})");
        service.script("POST", "/getshowinfo", {info});
        for (const SourceFile& file : files)
            service.script("GET", "/files/" + file.name,
                           {{200, std::nullopt, "application/octet-stream", scenario.requestDelayMs}});
    }
    // For the slowed scenario the sizes add up to 3 * 136 * 64 KiB = 25.5 MiB, so at 8 MiB a
    // second a full download needs about 3.2 s at the least.
    service.setLinkBytesPerSecond(scenario.linkBytesPerSecond);
    vell::networking::ServiceSettings settings;
    settings.baseUrl = service.baseUrl();
    vell::networking::SetServiceSettings(settings);

    std::vector<double> ours;
    std::vector<double> curl;
    std::string oursFolder;
    std::string curlFolder;
    // Six runs, of which run 0 is not counted. Folders are removed and created outside Seconds, so
    // that work is not timed; on run 0 both names are still empty and there is nothing to remove.
    // In the local scenario the sources and each side's copy take 256 MiB, so clearing the
    // previous run keeps the total near 768 MiB.
    for (int run = 0; run <= kRuns; ++run) {
        // Only the last run of each side is kept, for the comparison.
        fs::remove_all(oursFolder);
        fs::remove_all(curlFolder);
        oursFolder = root + "/ours" + std::to_string(run);
        curlFolder = root + "/curl" + std::to_string(run);
        fs::create_directory(oursFolder);
        fs::create_directory(curlFolder);
        const double oursSeconds = Seconds([&] { RunOurs(oursFolder); });
        const double curlSeconds = Seconds([&] { RunCurl(curlFolder, files, service.baseUrl()); });
        if (run > 0) { // the first run of each side warms up
            ours.push_back(oursSeconds);
            curl.push_back(curlSeconds);
        }
    }

    int differing = 0;
    for (const SourceFile& file : files) {
        const std::string source = ReadFile(sources + "/" + file.name);
        for (const std::string& copy : {oursFolder + "/tessaly/" + kShowFolder + "/data/" + file.name,
                                        curlFolder + "/" + file.name}) {
            if (ReadFile(copy) != source) {
                std::cerr << "show_download_bench: " << copy << " differs from its source" << std::endl;
                ++differing;
            }
        }
    }

    const double oursMedian = bench::Median(ours);
    const double curlMedian = bench::Median(curl);
    const double ratio = oursMedian / curlMedian;
    bench::Report("show_download " + scenario.name, bench::Figure(oursMedian, 2, "s"),
                  bench::Figure(curlMedian, 2, "s (curl, 16 parallel)"), bench::Figure(ratio, 3),
                  "<= 1.1, same files", bench::Verdict(differing == 0 && ratio <= kGoal));
    // Only the contents decide this result; a missed time goal shows in the reported verdict
    // alone.
    return differing == 0;
}

int Run()
{
    // Files 0 and 49 are the large ones, so each run fetches 48 * 4 + 2 * 32 = 256 MiB.
    const Scenario local{"local", [](int i) { return (i == 0 || i == 49) ? 32 * kMiB : 4 * kMiB; }, 50, 0, 0.0};
    // Sizes in steps of 64 KiB from 64 KiB to 1 MiB, so that the transfers end at different times.
    const Scenario slowed{"slowed", [](int i) { return static_cast<size_t>(i % 16 + 1) * 64 * kKiB; }, 48, 20,
                          8.0 * kMiB};
    // Both scenarios finish before their results are joined, so a difference in the first does not
    // skip the second.
    const bool localSame = RunScenario(local);
    const bool slowedSame = RunScenario(slowed);
    return localSame && slowedSame ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Keeps Qt's connections in this process off any system proxy, as --noproxy does for curl, so
    // both sides reach the loopback directly.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    return bench::Guarded("show_download", Run);
}
